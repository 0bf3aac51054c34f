#pragma once

#include <cstdint>
#include <vector>

// Sway measures of a centre-of-pressure trace: two parallel arrays X and Y (millimetres, or inches
// after an imperial conversion) sampled at a rate in Hz.
//
// The results that stored tests and normative data were computed with are reproduced exactly: pi is
// 3.141592 in every formula, intermediate values are held in x87 extended precision (long double)
// and stored as doubles, and the per-axis velocity deviation works in single precision. This unit
// must be compiled with -ffp-contract=off (never -ffast-math) so the compiler keeps every rounding.
//
// Every function is re-entrant: it reads only its arguments and writes only its outputs. An output
// that a refused call does not reach keeps the caller's value.

namespace posturography {

inline constexpr int kStatusOk = 0;
inline constexpr int kStatusRefused = -101;        // too few sectors/points/samples, negative eigenvalue, sd <= 0
inline constexpr int kStatusTooManySectors = -102;  // more sectors than samples

inline constexpr double kPi = 3.141592;
inline constexpr double kTwoPi = 6.283184;
inline constexpr double kChiSquare90 = 4.605;                // 2 degrees of freedom, 90 %
inline constexpr double kEllipseAreaFactor = 14.46703116;    // kPi x kChiSquare90
inline constexpr double kResampleSeconds = 0.2;              // 5 points per second
inline constexpr int kLeastSectorCount = 10;                 // also the least outline point count

inline constexpr float kAxisVelocityTooShortStep = -1.0f;    // resampling step under one sample
inline constexpr float kAxisVelocityTooFewPoints = -3.0f;    // fewer than two resampled points

}  // namespace posturography

// value + 0.5 truncated toward zero: the nearest integer for positive values, halves upwards.
int RoundToInt(double value);

// 90 % confidence ellipse of the trace and the length of the path sampled every 0.2 s.
// Writes the trace length first; refuses (-101) with fewer than two samples or a negative eigenvalue,
// leaving the axes, angle and area unwritten.
int ComputeSwayEllipse(const double* x, const double* y, int n, double& majorAxis, double& minorAxis,
                       double& angle, double& traceLength, double& area, std::int16_t rate);

// Polygon of the largest distances from the mean per angular sector: its corner points (relative to the
// mean), area and perimeter. Area and perimeter are 0 before the checks; -101 below 10 sectors, -102 with
// more sectors than samples.
int ComputeSectorArea(const double* x, const double* y, int n, int sectors, double* sectorX, double* sectorY,
                      double& area, double& perimeter);

// Population standard deviation (divisor n), maximum, minimum and mean. An empty array gives zeros
// and -101.
int ComputeSignalStats(const double* values, int n, double& standardDeviation, double& maximum,
                       double& minimum, double& mean);

// Outline of an ellipse centred on the origin, starting on the rotated a-axis; -101 below 10 points.
int MakeEllipsePoints(double a, double b, double angleDegrees, int points, double* outlineX, double* outlineY);

// Expected samples per histogram bin of a normal distribution centred on 0. The bin width is the
// distance of the first two positions; -101 for a deviation not above 0 or fewer than two bins.
int GaussianCurve(double standardDeviation, const double* positions, int bins, int samples, double* curve);

// Deviation of the sway speed over 0.2 s steps of whole seconds, and of the signed velocity along each
// axis (which may carry -1.0 or -3.0 from AxisVelocitySD). Always returns 0.
int ComputeVelocitySD(const double* x, const double* y, int n, int rate, double& speedDeviation,
                      double& xVelocityDeviation, double& yVelocityDeviation);

// Ellipse area with the full-resolution trace length (every consecutive pair of samples).
int ComputeEllipseArea(const double* x, const double* y, int n, double& traceLength, double& area);

// Mean and sample standard deviation (divisor n - 1) accumulated in single precision.
float MeanSingle(const double* values, int n);
float StdDevSingle(const double* values, int n);

// Deviation of the velocity along one axis over steps of floor(stepSeconds x rate) samples.
float AxisVelocitySD(const double* values, float rate, float stepSeconds, int n);

// Keeps the samples whose time trunc(i / rate x 1000) ms lies within [startMs, endMs]. Both arrays are
// replaced by arrays of equal length.
void CutTimeWindow(std::vector<double>& x, std::vector<double>& y, int rate, int startMs, int endMs);
