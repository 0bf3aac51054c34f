#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Frequency analysis of centre-of-pressure series: an in-place radix-2 complex FFT, the magnitude of a
// complex spectrum, a level relative to the largest value, and a peak-normalised correlation computed
// through the inverse transform. The transform keeps its twiddle recurrence and butterflies exactly, so
// spectra match those stored and shown before; compile with -ffp-contract=off.

inline constexpr std::int16_t kFftForward = 1;
inline constexpr std::int16_t kFftInverse = -1;

// Transforms 2^stages entries of re and im in place (stages <= 0: one entry). Direction 1 is the
// forward transform X[k] = 1/N sum x[n] e^(-2 pi i k n / N); any other direction the unscaled inverse.
int FFT(std::int16_t direction, int stages, double* re, double* im);

// The widest vectors the transforms may use (AVX-512, AVX2 or SSE2; never more than the processor has).
// Every width gives the same doubles; tests narrow it to check each set of kernels. Set it only while no
// transform runs.
enum class TransformVectors { Widest, Avx2, Sse2 };
void UseTransformVectors(TransformVectors widest);

// The forward transform of `length` values followed by zeros, 2^stages entries in all, into re and im
// (2^stages entries each): the same doubles as copying the values into zeroed arrays and calling FFT.
void ForwardTransformOfSeries(const double* series, std::size_t length, int stages, double* re, double* im);

// output[i] = sqrt(re[i]^2 + im[i]^2) for every entry of output. Entries that the inputs do not reach
// are set to 0 and the result is false.
bool ComplexMagnitude(const std::vector<double>& re, const std::vector<double>& im, std::vector<double>& output);

// output[i] = -20 ln(input[i] / largest input) where that ratio is above 0; other entries unchanged.
// An empty input, or an output shorter than the input, gives false (the reachable entries are written).
bool RelativeLevel(const std::vector<double>& input, std::vector<double>& output);

// output = real part of the inverse transform of A x conj(B) over 2^stages entries, divided by its
// largest absolute value. The output must hold 2^stages entries (stages 0 to 31) and the four inputs
// equally many, no more than the output; otherwise, or when every entry is 0 (nothing to normalise
// by), the output is all zeros and the result false.
bool CrossCorrelation(const std::vector<double>& aRe, const std::vector<double>& aIm, const std::vector<double>& bRe,
                      const std::vector<double>& bIm, std::vector<double>& output, int stages);

// The correlations of two series over 2^stages entries (stages 0 to 31; each series at most that long):
// crossXY of x with y, autoX and autoY of each with itself, each resized to 2^stages entries. The same
// doubles as transforming each series, zero-padded, forward and calling CrossCorrelation on the spectra.
void CorrelationsOfSeries(const std::vector<double>& x, const std::vector<double>& y, int stages,
                          std::vector<double>& crossXY, std::vector<double>& autoX, std::vector<double>& autoY);
