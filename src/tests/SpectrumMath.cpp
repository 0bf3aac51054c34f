#include "tests/SpectrumMath.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <new>

namespace {

// The work arrays of a transform are laid out in blocks of 2^10 entries, each followed by a gap of one
// cache line when the later stages run column by column: without it the rows of a column would be a
// power of two apart and crowd into the same cache sets.
constexpr int kBlockStages = 10;
constexpr std::size_t kBlock = std::size_t{1} << kBlockStages;

// Allocator of arrays that start on a cache line, so that no vector load or store of the kernels below
// straddles two lines.
template <typename T>
struct CacheLineAllocator {
    using value_type = T;
    static constexpr std::size_t kAlignment = 64;

    CacheLineAllocator() = default;
    template <typename U>
    CacheLineAllocator(const CacheLineAllocator<U>&) noexcept
    {
    }
    T* allocate(std::size_t n)
    {
        return static_cast<T*>(::operator new(n * sizeof(T), std::align_val_t{kAlignment}));
    }
    void deallocate(T* p, std::size_t) noexcept { ::operator delete(p, std::align_val_t{kAlignment}); }
    template <typename U>
    bool operator==(const CacheLineAllocator<U>&) const noexcept
    {
        return true;
    }
};

using AlignedArray = std::vector<double, CacheLineAllocator<double>>;

struct Layout {
    std::size_t gap = 0;  // doubles after every block

    std::size_t At(std::size_t position) const { return position + (position >> kBlockStages) * gap; }
    std::size_t Size(std::size_t n) const { return At(n) + gap; }
};

// Bit-reversed positions of n = 2^bits entries, worked out once per length and shared, read-only, by
// every thread (each performance is analysed on a fresh thread).
std::vector<std::uint32_t> MakeReversedPositions(std::size_t n)
{
    std::vector<std::uint32_t> reversed(n, 0);
    std::size_t j = 0;
    for (std::size_t i = 0; i + 1 < n; ++i) {
        reversed[i] = static_cast<std::uint32_t>(j);
        std::size_t k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    reversed[n - 1] = static_cast<std::uint32_t>(n - 1);
    return reversed;
}

const std::vector<std::uint32_t>& ReversedPositions(std::size_t n)
{
    static std::once_flag once[32];
    static std::vector<std::uint32_t> byBits[32];
    std::size_t bits = 0;
    while ((std::size_t{1} << bits) < n)
        ++bits;
    std::call_once(once[bits], [&] { byBits[bits] = MakeReversedPositions(std::size_t{1} << bits); });
    return byBits[bits];
}

// Bit-reversed gather of n = 2^stages entries from `from` into `to`. Small arrays gather directly. Larger
// ones go tile by tile: an index splits into top, middle and bottom bits (a, c, b); reversing it gives
// (rev b, rev c, rev a), so for each middle part a 16 x 16 tile of entries maps onto another tile and
// both stay in the cache while it is copied.
void GatherReversed(const double* from, double* to, int stages, Layout layout)
{
    const std::size_t n = std::size_t{1} << stages;
    constexpr int kTileBits = 4;
    constexpr std::size_t kTile = std::size_t{1} << kTileBits;
    if (stages < 2 * kTileBits) {
        const std::vector<std::uint32_t>& reversed = ReversedPositions(n);
        for (std::size_t i = 0; i < n; ++i)
            to[layout.At(i)] = from[reversed[i]];
        return;
    }
    static const std::vector<std::uint32_t> tileReversed = [] {
        std::vector<std::uint32_t> table(kTile);
        for (std::size_t i = 0; i < kTile; ++i)
            for (int bit = 0; bit < kTileBits; ++bit)
                if (i & (std::size_t{1} << bit))
                    table[i] |= 1u << (kTileBits - 1 - bit);
        return table;
    }();
    const int middleBits = stages - 2 * kTileBits;
    const std::vector<std::uint32_t>& middleReversed = ReversedPositions(std::size_t{1} << middleBits);
    const int topShift = stages - kTileBits;
    for (std::size_t c = 0; c < (std::size_t{1} << middleBits); ++c) {
        const std::size_t sourceMiddle = c << kTileBits;
        const std::size_t targetMiddle = std::size_t{middleReversed[c]} << kTileBits;
        for (std::size_t bReversed = 0; bReversed < kTile; ++bReversed) {
            const std::size_t b = tileReversed[bReversed];
            double* target = to + layout.At((bReversed << topShift) | targetMiddle);
            const double* source = from + (sourceMiddle | b);
            for (std::size_t aReversed = 0; aReversed < kTile; ++aReversed)
                target[aReversed] = source[std::size_t{tileReversed[aReversed]} << topShift];
        }
    }
}

// Butterfly kernels. Vectors of doubles (GCC vector extensions) run several independent butterflies
// side by side; every lane goes through exactly the multiplications, additions and roundings of the
// scalar butterfly (there is no fused multiply-add: the file is built with -ffp-contract=off), so the
// results are the same doubles whichever kernel runs. Pair is SSE2, present on every x86-64; Quad is
// used where the processor has AVX2.
typedef double Single __attribute__((vector_size(8)));
// Load returns a vector by value; like every helper below it is always inlined into a kernel built for
// the matching instruction set, so no call ever passes a vector across the ABI.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
typedef double Pair __attribute__((vector_size(16)));
typedef double Quad __attribute__((vector_size(32)));
typedef long long QuadIndex __attribute__((vector_size(32)));
typedef double Octo __attribute__((vector_size(64)));

template <typename V>
__attribute__((always_inline)) inline V Load(const double* p)
{
    V v;
    __builtin_memcpy(&v, p, sizeof v);
    return v;
}

template <typename V>
__attribute__((always_inline)) inline void Store(double* p, const V& v)
{
    __builtin_memcpy(p, &v, sizeof v);
}

// The butterfly: t = w x high; high = low - t; low = low + t.
template <typename V>
__attribute__((always_inline)) inline void Butterfly(V& lowRe, V& lowIm, V& highRe, V& highIm, const V& wRe,
                                                     const V& wIm)
{
    const V t1 = wRe * highRe - wIm * highIm;
    const V t2 = wRe * highIm + wIm * highRe;
    highRe = lowRe - t1;
    highIm = lowIm - t2;
    lowRe = lowRe + t1;
    lowIm = lowIm + t2;
}

// Two stages at once over quarters a, b, c, d of a group: stage s pairs (a, b) and (c, d) with w; stage
// s + 1 pairs (a, c) with v0 and (b, d) with v1. Each butterfly gets exactly the inputs and twiddle it
// gets when the stages run one after the other.
template <typename V>
__attribute__((always_inline)) inline void TwoStages(V& ar, V& ai, V& br, V& bi, V& cr, V& ci, V& dr, V& di,
                                                     const V& wr, const V& wi, const V& v0r, const V& v0i,
                                                     const V& v1r, const V& v1i)
{
    Butterfly(ar, ai, br, bi, wr, wi);
    Butterfly(cr, ci, dr, di, wr, wi);
    Butterfly(ar, ai, cr, ci, v0r, v0i);
    Butterfly(br, bi, dr, di, v1r, v1i);
}

// Stages s and s + 1 over [begin, end) with l1 = 2^s; w are the twiddles of stage s, v those of s + 1.
template <typename V>
__attribute__((always_inline)) inline void TwoStagesOver(double* re, double* im, std::size_t begin, std::size_t end,
                                                         std::size_t l1, const double* w1, const double* w2,
                                                         const double* v1, const double* v2)
{
    constexpr std::size_t width = sizeof(V) / sizeof(double);
    for (std::size_t g = begin; g < end; g += 4 * l1) {
        double* r = re + g;
        double* m = im + g;
        for (std::size_t j = 0; j < l1; j += width) {
            V ar = Load<V>(r + j), ai = Load<V>(m + j);
            V br = Load<V>(r + l1 + j), bi = Load<V>(m + l1 + j);
            V cr = Load<V>(r + 2 * l1 + j), ci = Load<V>(m + 2 * l1 + j);
            V dr = Load<V>(r + 3 * l1 + j), di = Load<V>(m + 3 * l1 + j);
            TwoStages(ar, ai, br, bi, cr, ci, dr, di, Load<V>(w1 + j), Load<V>(w2 + j), Load<V>(v1 + j),
                      Load<V>(v2 + j), Load<V>(v1 + l1 + j), Load<V>(v2 + l1 + j));
            Store(r + j, ar), Store(m + j, ai);
            Store(r + l1 + j, br), Store(m + l1 + j, bi);
            Store(r + 2 * l1 + j, cr), Store(m + 2 * l1 + j, ci);
            Store(r + 3 * l1 + j, dr), Store(m + 3 * l1 + j, di);
        }
    }
}

// One stage over [begin, end) with l1 = 2^s (l1 a multiple of the vector width).
template <typename V>
__attribute__((always_inline)) inline void OneStageOver(double* re, double* im, std::size_t begin, std::size_t end,
                                                        std::size_t l1, const double* u1, const double* u2)
{
    constexpr std::size_t width = sizeof(V) / sizeof(double);
    for (std::size_t g = begin; g < end; g += 2 * l1) {
        double* r = re + g;
        double* m = im + g;
        for (std::size_t j = 0; j < l1; j += width) {
            V lr = Load<V>(r + j), li = Load<V>(m + j);
            V hr = Load<V>(r + l1 + j), hi = Load<V>(m + l1 + j);
            Butterfly(lr, li, hr, hi, Load<V>(u1 + j), Load<V>(u2 + j));
            Store(r + j, lr), Store(m + j, li);
            Store(r + l1 + j, hr), Store(m + l1 + j, hi);
        }
    }
}

// Stages [first, last) of the whole array in one pass. From stage `first` on, a butterfly joins entries
// whose distance is a multiple of 2^first, so the entries that share their position modulo 2^first (a
// column of 2^(last - first) rows) only ever meet each other. Eight neighbouring columns, one cache line
// per row, are loaded, taken through every remaining stage in registers and the L1 cache, and stored.
constexpr int kMostLateStages = 8;
constexpr std::size_t kColumns = 8;

// Where a transform's results go: contiguous arrays, the imaginary one optional (null: not wanted),
// each value multiplied by `scale` when `scaled` (the forward transform's 1/N, a power of two, so the
// product is the quotient by N to the last bit).
struct TransformOutput {
    double* re = nullptr;
    double* im = nullptr;
    bool scaled = false;
    double scale = 1.0;
};

template <typename V>
__attribute__((always_inline)) inline void LateStagesOver(double* re, double* im, std::size_t n, int first, int last,
                                                          std::size_t gap, const double* twRe, const double* twIm,
                                                          TransformOutput output)
{
    constexpr std::size_t width = sizeof(V) / sizeof(double);
    constexpr std::size_t perRow = kColumns / width;
    const std::size_t stride = std::size_t{1} << first;
    const std::size_t rowStride = stride + gap;
    const std::size_t rows = n / stride;
    V bufRe[std::size_t{1} << kMostLateStages][perRow];
    V bufIm[std::size_t{1} << kMostLateStages][perRow];
    for (std::size_t j = 0; j < stride; j += kColumns) {
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t v = 0; v < perRow; ++v) {
                bufRe[r][v] = Load<V>(re + r * rowStride + j + v * width);
                bufIm[r][v] = Load<V>(im + r * rowStride + j + v * width);
            }
        // This stage's twiddles of the eight columns, row after row (see ColumnTwiddles).
        auto twiddlesOf = [&](int s) {
            return ((std::size_t{1} << s) - stride) + (j / kColumns) * ((std::size_t{1} << (s - first)) * kColumns);
        };
        // Two stages per sweep over the rows while two remain (as TwoStagesOver), then a single one.
        int s = first;
        for (; s + 2 <= last; s += 2) {
            const std::size_t l1Rows = std::size_t{1} << (s - first);
            const double* w1 = twRe + twiddlesOf(s);
            const double* w2 = twIm + twiddlesOf(s);
            const double* v1 = twRe + twiddlesOf(s + 1);
            const double* v2 = twIm + twiddlesOf(s + 1);
            for (std::size_t r = 0; r < l1Rows; ++r)
                for (std::size_t v = 0; v < perRow; ++v) {
                    const std::size_t at = r * kColumns + v * width;
                    const std::size_t later = (r + l1Rows) * kColumns + v * width;
                    const V wr = Load<V>(w1 + at), wi = Load<V>(w2 + at);
                    const V v0r = Load<V>(v1 + at), v0i = Load<V>(v2 + at);
                    const V v1r = Load<V>(v1 + later), v1i = Load<V>(v2 + later);
                    for (std::size_t g = r; g < rows; g += 4 * l1Rows)
                        TwoStages(bufRe[g][v], bufIm[g][v], bufRe[g + l1Rows][v], bufIm[g + l1Rows][v],
                                  bufRe[g + 2 * l1Rows][v], bufIm[g + 2 * l1Rows][v], bufRe[g + 3 * l1Rows][v],
                                  bufIm[g + 3 * l1Rows][v], wr, wi, v0r, v0i, v1r, v1i);
                }
        }
        if (s < last) {
            const std::size_t l1Rows = std::size_t{1} << (s - first);
            const double* u1 = twRe + twiddlesOf(s);
            const double* u2 = twIm + twiddlesOf(s);
            for (std::size_t r = 0; r < l1Rows; ++r)
                for (std::size_t v = 0; v < perRow; ++v) {
                    const V w1 = Load<V>(u1 + r * kColumns + v * width);
                    const V w2 = Load<V>(u2 + r * kColumns + v * width);
                    for (std::size_t g = r; g < rows; g += 2 * l1Rows)
                        Butterfly(bufRe[g][v], bufIm[g][v], bufRe[g + l1Rows][v], bufIm[g + l1Rows][v], w1, w2);
                }
        }
        // The columns are final now: they go straight to the output, which has no gaps.
        V scale;
        for (std::size_t k = 0; k < width; ++k)
            scale[k] = output.scale;
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t v = 0; v < perRow; ++v) {
                const std::size_t at = r * stride + j + v * width;
                Store(output.re + at, output.scaled ? bufRe[r][v] * scale : bufRe[r][v]);
                if (output.im)
                    Store(output.im + at, output.scaled ? bufIm[r][v] * scale : bufIm[r][v]);
            }
    }
}

#pragma GCC diagnostic pop

struct StageKernels {
    void (*twoStages)(double*, double*, std::size_t, std::size_t, std::size_t, const double*, const double*,
                      const double*, const double*);
    void (*oneStage)(double*, double*, std::size_t, std::size_t, std::size_t, const double*, const double*);
    void (*lateStages)(double*, double*, std::size_t, int, int, std::size_t, const double*, const double*,
                       TransformOutput);
    // Bit reversal fused with stages 0 and 1 (ReverseAndFirstTwoStagesWide); false where the gather and
    // the stages run apart.
    bool fusedReverse;
};

void LateStagesPair(double* re, double* im, std::size_t n, int first, int last, std::size_t gap, const double* twRe,
                    const double* twIm, TransformOutput output)
{
    LateStagesOver<Pair>(re, im, n, first, last, gap, twRe, twIm, output);
}

__attribute__((target("avx2"))) void LateStagesQuad(double* re, double* im, std::size_t n, int first, int last,
                                                    std::size_t gap, const double* twRe, const double* twIm,
                                                    TransformOutput output)
{
    LateStagesOver<Quad>(re, im, n, first, last, gap, twRe, twIm, output);
}

// Stages 0 and 1 (groups of four entries, twiddles w = stage 0's, v = stage 1's two).
void FirstTwoStagesScalar(double* re, double* im, std::size_t begin, std::size_t end, const double* tRe,
                          const double* tIm)
{
    const Single wr = {tRe[0]}, wi = {tIm[0]}, v0r = {tRe[1]}, v0i = {tIm[1]}, v1r = {tRe[2]}, v1i = {tIm[2]};
    for (std::size_t g = begin; g < end; g += 4) {
        Single ar = {re[g]}, ai = {im[g]}, br = {re[g + 1]}, bi = {im[g + 1]};
        Single cr = {re[g + 2]}, ci = {im[g + 2]}, dr = {re[g + 3]}, di = {im[g + 3]};
        TwoStages(ar, ai, br, bi, cr, ci, dr, di, wr, wi, v0r, v0i, v1r, v1i);
        re[g] = ar[0], im[g] = ai[0], re[g + 1] = br[0], im[g + 1] = bi[0];
        re[g + 2] = cr[0], im[g + 2] = ci[0], re[g + 3] = dr[0], im[g + 3] = di[0];
    }
}

void TwoStagesPair(double* re, double* im, std::size_t begin, std::size_t end, std::size_t l1, const double* w1,
                   const double* w2, const double* v1, const double* v2)
{
    if (l1 == 1)
        FirstTwoStagesScalar(re, im, begin, end, w1, w2);
    else
        TwoStagesOver<Pair>(re, im, begin, end, l1, w1, w2, v1, v2);
}

void OneStagePair(double* re, double* im, std::size_t begin, std::size_t end, std::size_t l1, const double* u1,
                  const double* u2)
{
    if (l1 == 1)
        OneStageOver<Single>(re, im, begin, end, l1, u1, u2);
    else
        OneStageOver<Pair>(re, im, begin, end, l1, u1, u2);
}

// Transposes four rows of four (exact: only moves values).
__attribute__((target("avx2"))) inline void Transpose(Quad& r0, Quad& r1, Quad& r2, Quad& r3)
{
    const Quad t0 = __builtin_shuffle(r0, r1, QuadIndex{0, 4, 2, 6});
    const Quad t1 = __builtin_shuffle(r0, r1, QuadIndex{1, 5, 3, 7});
    const Quad t2 = __builtin_shuffle(r2, r3, QuadIndex{0, 4, 2, 6});
    const Quad t3 = __builtin_shuffle(r2, r3, QuadIndex{1, 5, 3, 7});
    r0 = __builtin_shuffle(t0, t2, QuadIndex{0, 1, 4, 5});
    r1 = __builtin_shuffle(t1, t3, QuadIndex{0, 1, 4, 5});
    r2 = __builtin_shuffle(t0, t2, QuadIndex{2, 3, 6, 7});
    r3 = __builtin_shuffle(t1, t3, QuadIndex{2, 3, 6, 7});
}

// Stages 0 and 1 on four groups of four at a time: after a transpose, lane k of quarter q holds entry q
// of group k, and the twiddles are the same for every lane.
__attribute__((target("avx2"))) void FirstTwoStagesWide(double* re, double* im, std::size_t begin, std::size_t end,
                                                        const double* tRe, const double* tIm)
{
    const Quad wr = {tRe[0], tRe[0], tRe[0], tRe[0]}, wi = {tIm[0], tIm[0], tIm[0], tIm[0]};
    const Quad v0r = {tRe[1], tRe[1], tRe[1], tRe[1]}, v0i = {tIm[1], tIm[1], tIm[1], tIm[1]};
    const Quad v1r = {tRe[2], tRe[2], tRe[2], tRe[2]}, v1i = {tIm[2], tIm[2], tIm[2], tIm[2]};
    std::size_t g = begin;
    for (; g + 16 <= end; g += 16) {
        Quad ar = Load<Quad>(re + g), br = Load<Quad>(re + g + 4), cr = Load<Quad>(re + g + 8),
             dr = Load<Quad>(re + g + 12);
        Quad ai = Load<Quad>(im + g), bi = Load<Quad>(im + g + 4), ci = Load<Quad>(im + g + 8),
             di = Load<Quad>(im + g + 12);
        Transpose(ar, br, cr, dr);
        Transpose(ai, bi, ci, di);
        TwoStages(ar, ai, br, bi, cr, ci, dr, di, wr, wi, v0r, v0i, v1r, v1i);
        Transpose(ar, br, cr, dr);
        Transpose(ai, bi, ci, di);
        Store(re + g, ar), Store(re + g + 4, br), Store(re + g + 8, cr), Store(re + g + 12, dr);
        Store(im + g, ai), Store(im + g + 4, bi), Store(im + g + 8, ci), Store(im + g + 12, di);
    }
    if (g < end)
        FirstTwoStagesScalar(re, im, g, end, tRe, tIm);
}

// Read is always inlined into a kernel of its vector width (see Load).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
// What a transform reads: Read gives the entries from position p on as vectors of real and imaginary
// parts, ReadOne a single entry. Arrays of real and imaginary parts:
struct ArrayInput {
    const double* re;
    const double* im;

    template <typename V>
    __attribute__((always_inline)) inline void Read(std::size_t p, V& r, V& i) const
    {
        r = Load<V>(re + p);
        i = Load<V>(im + p);
    }
    void ReadOne(std::size_t p, double& r, double& i) const
    {
        r = re[p];
        i = im[p];
    }
};

// A real series of `length` values followed by zeros, with zero imaginary parts: what copying the series
// into zeroed arrays gives, without the copy.
struct PaddedSeriesInput {
    const double* series;
    std::size_t length;

    template <typename V>
    __attribute__((always_inline)) inline void Read(std::size_t p, V& r, V& i) const
    {
        constexpr std::size_t width = sizeof(V) / sizeof(double);
        i = V{};
        if (p + width <= length) {
            r = Load<V>(series + p);
            return;
        }
        r = V{};
        for (std::size_t k = 0; k < width && p + k < length; ++k)
            r[k] = series[p + k];
    }
    void ReadOne(std::size_t p, double& r, double& i) const
    {
        r = p < length ? series[p] : 0.0;
        i = 0.0;
    }
};

// The product a x conj(b) of two spectra, worked out as it is read, with the operations (and so the
// doubles) of writing it into arrays first.
struct ConjugateProductInput {
    const double* aRe;
    const double* aIm;
    const double* bRe;
    const double* bIm;

    template <typename V>
    __attribute__((always_inline)) inline void Read(std::size_t p, V& r, V& i) const
    {
        const V ar = Load<V>(aRe + p), ai = Load<V>(aIm + p), br = Load<V>(bRe + p), bi = Load<V>(bIm + p);
        r = ar * br + ai * bi;
        i = ai * br - bi * ar;
    }
    void ReadOne(std::size_t p, double& r, double& i) const
    {
        r = aRe[p] * bRe[p] + aIm[p] * bIm[p];
        i = aIm[p] * bRe[p] - bIm[p] * aRe[p];
    }
};

#pragma GCC diagnostic pop

// Bit reversal and stages 0 and 1 in one pass from the input into the work arrays (n >= 16).
// Group g (entries 4g .. 4g + 3 after the reversal) takes its four entries from positions h, h + n/2,
// h + n/4 and h + 3n/4 of the source, h being g's reversal in two bits fewer; four consecutive h are
// loaded side by side, taken through both stages, transposed and stored as four groups.
template <typename Input>
__attribute__((target("avx2"))) void ReverseAndFirstTwoStagesWide(const Input& input, double* workRe, double* workIm,
                                                                  int stages, Layout layout, const double* tRe,
                                                                  const double* tIm)
{
    const std::size_t n = std::size_t{1} << stages;
    const std::size_t quarter = n / 4;
    const std::vector<std::uint32_t>& groupOf = ReversedPositions(quarter);
    const Quad wr = {tRe[0], tRe[0], tRe[0], tRe[0]}, wi = {tIm[0], tIm[0], tIm[0], tIm[0]};
    const Quad v0r = {tRe[1], tRe[1], tRe[1], tRe[1]}, v0i = {tIm[1], tIm[1], tIm[1], tIm[1]};
    const Quad v1r = {tRe[2], tRe[2], tRe[2], tRe[2]}, v1i = {tIm[2], tIm[2], tIm[2], tIm[2]};
    for (std::size_t h = 0; h < quarter; h += 4) {
        Quad ar, ai, br, bi, cr, ci, dr, di;
        input.Read(h, ar, ai);
        input.Read(2 * quarter + h, br, bi);
        input.Read(quarter + h, cr, ci);
        input.Read(3 * quarter + h, dr, di);
        TwoStages(ar, ai, br, bi, cr, ci, dr, di, wr, wi, v0r, v0i, v1r, v1i);
        Transpose(ar, br, cr, dr);
        Transpose(ai, bi, ci, di);
        const Quad* groupsRe[] = {&ar, &br, &cr, &dr};
        const Quad* groupsIm[] = {&ai, &bi, &ci, &di};
        for (std::size_t k = 0; k < 4; ++k) {
            const std::size_t target = layout.At(4 * std::size_t{groupOf[h + k]});
            Store(workRe + target, *groupsRe[k]);
            Store(workIm + target, *groupsIm[k]);
        }
    }
}

__attribute__((target("avx2"))) void TwoStagesQuad(double* re, double* im, std::size_t begin, std::size_t end,
                                                   std::size_t l1, const double* w1, const double* w2,
                                                   const double* v1, const double* v2)
{
    if (l1 == 1)
        FirstTwoStagesWide(re, im, begin, end, w1, w2);
    else
        TwoStagesOver<Quad>(re, im, begin, end, l1, w1, w2, v1, v2);
}

__attribute__((target("avx2"))) void OneStageQuad(double* re, double* im, std::size_t begin, std::size_t end,
                                                  std::size_t l1, const double* u1, const double* u2)
{
    if (l1 < 4)
        OneStagePair(re, im, begin, end, l1, u1, u2);
    else
        OneStageOver<Quad>(re, im, begin, end, l1, u1, u2);
}

// Eight lanes where the processor has AVX-512; the passes whose groups are narrower than eight entries
// keep four.
__attribute__((target("avx512f"))) void TwoStagesOcto(double* re, double* im, std::size_t begin, std::size_t end,
                                                      std::size_t l1, const double* w1, const double* w2,
                                                      const double* v1, const double* v2)
{
    if (l1 < 8)
        TwoStagesQuad(re, im, begin, end, l1, w1, w2, v1, v2);
    else
        TwoStagesOver<Octo>(re, im, begin, end, l1, w1, w2, v1, v2);
}

__attribute__((target("avx512f"))) void OneStageOcto(double* re, double* im, std::size_t begin, std::size_t end,
                                                     std::size_t l1, const double* u1, const double* u2)
{
    if (l1 < 8)
        OneStageQuad(re, im, begin, end, l1, u1, u2);
    else
        OneStageOver<Octo>(re, im, begin, end, l1, u1, u2);
}

__attribute__((target("avx512f"))) void LateStagesOcto(double* re, double* im, std::size_t n, int first, int last,
                                                       std::size_t gap, const double* twRe, const double* twIm,
                                                       TransformOutput output)
{
    LateStagesOver<Octo>(re, im, n, first, last, gap, twRe, twIm, output);
}

// Element-wise steps of the correlation, four entries at a time where AVX2 is present; each entry gets
// the same operations in the same order either way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
struct SeriesKernels {
    void (*conjugateProduct)(const double*, const double*, const double*, const double*, double*, double*,
                             std::size_t);
    void (*divide)(double*, std::size_t, double);
    void (*magnitude)(const double*, const double*, double*, std::size_t);
};

// out = re(a x conj b), imaginary = im(a x conj b).
template <typename V>
__attribute__((always_inline)) inline void ConjugateProductOver(const double* aRe, const double* aIm,
                                                                const double* bRe, const double* bIm, double* out,
                                                                double* imaginary, std::size_t n)
{
    constexpr std::size_t width = sizeof(V) / sizeof(double);
    std::size_t i = 0;
    for (; i + width <= n; i += width) {
        const V ar = Load<V>(aRe + i), ai = Load<V>(aIm + i), br = Load<V>(bRe + i), bi = Load<V>(bIm + i);
        Store(out + i, ar * br + ai * bi);
        Store(imaginary + i, ai * br - bi * ar);
    }
    for (; i < n; ++i) {
        out[i] = aRe[i] * bRe[i] + aIm[i] * bIm[i];
        imaginary[i] = aIm[i] * bRe[i] - bIm[i] * aRe[i];
    }
}

template <typename V>
__attribute__((always_inline)) inline void DivideOver(double* values, std::size_t n, double divisor)
{
    constexpr std::size_t width = sizeof(V) / sizeof(double);
    V d;
    for (std::size_t k = 0; k < width; ++k)
        d[k] = divisor;
    std::size_t i = 0;
    for (; i + width <= n; i += width)
        Store(values + i, Load<V>(values + i) / d);
    for (; i < n; ++i)
        values[i] /= divisor;
}

// out = sqrt(re^2 + im^2). The vector square root is the correctly rounded one of std::sqrt; the sum is
// never negative, so std::sqrt would never have set errno either.
void MagnitudePair(const double* re, const double* im, double* out, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 2 <= n; i += 2) {
        const Pair r = Load<Pair>(re + i), m = Load<Pair>(im + i);
        Store(out + i, __builtin_ia32_sqrtpd(r * r + m * m));
    }
    for (; i < n; ++i)
        out[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
}

__attribute__((target("avx2"))) void MagnitudeQuad(const double* re, const double* im, double* out, std::size_t n)
{
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        const Quad r = Load<Quad>(re + i), m = Load<Quad>(im + i);
        Store(out + i, __builtin_ia32_sqrtpd256(r * r + m * m));
    }
    for (; i < n; ++i)
        out[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
}

void ConjugateProductPair(const double* aRe, const double* aIm, const double* bRe, const double* bIm, double* out,
                          double* imaginary, std::size_t n)
{
    ConjugateProductOver<Pair>(aRe, aIm, bRe, bIm, out, imaginary, n);
}

__attribute__((target("avx2"))) void ConjugateProductQuad(const double* aRe, const double* aIm, const double* bRe,
                                                          const double* bIm, double* out, double* imaginary,
                                                          std::size_t n)
{
    ConjugateProductOver<Quad>(aRe, aIm, bRe, bIm, out, imaginary, n);
}

void DividePair(double* values, std::size_t n, double divisor)
{
    DivideOver<Pair>(values, n, divisor);
}

__attribute__((target("avx2"))) void DivideQuad(double* values, std::size_t n, double divisor)
{
    DivideOver<Quad>(values, n, divisor);
}

#pragma GCC diagnostic pop

// The widest vectors the processor offers within the limit that UseTransformVectors set.
std::atomic<TransformVectors> vectorLimit{TransformVectors::Widest};

TransformVectors UsableVectors(TransformVectors limit)
{
    static const TransformVectors widest = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx2"))
            return TransformVectors::Widest;
        return __builtin_cpu_supports("avx2") ? TransformVectors::Avx2 : TransformVectors::Sse2;
    }();
    return std::max(limit, widest);  // the enumerators run from wide to narrow
}

const SeriesKernels& ElementKernels()
{
    static const SeriesKernels quad{ConjugateProductQuad, DivideQuad, MagnitudeQuad};
    static const SeriesKernels pair{ConjugateProductPair, DividePair, MagnitudePair};
    return UsableVectors(vectorLimit.load()) == TransformVectors::Sse2 ? pair : quad;
}

const StageKernels& Kernels()
{
    static const StageKernels octo{TwoStagesOcto, OneStageOcto, LateStagesOcto, true};
    static const StageKernels quad{TwoStagesQuad, OneStageQuad, LateStagesQuad, true};
    static const StageKernels pair{TwoStagesPair, OneStagePair, LateStagesPair, false};
    switch (UsableVectors(vectorLimit.load())) {
    case TransformVectors::Widest: return octo;
    case TransformVectors::Avx2: return quad;
    case TransformVectors::Sse2: break;
    }
    return pair;
}

// The twiddle factors of every stage as the half-angle recurrence yields them: stage s (groups of 2^s
// pairs) starts at entry 2^s - 1. They depend only on the stage and the direction, never on the length,
// so they are worked out once per stage count and direction and then shared, read-only, by every thread.
struct TwiddleTable {
    AlignedArray re;
    AlignedArray im;
    // The same factors of the stages from kBlockStages on, reordered for the column-by-column pass:
    // stage s starts at 2^s - 2^kBlockStages; within it, the factors of eight neighbouring columns
    // follow each other row by row, so a pass reads them in order instead of 2^kBlockStages apart.
    AlignedArray columnRe;
    AlignedArray columnIm;
};

void ColumnTwiddles(TwiddleTable& table, int stages)
{
    if (stages <= kBlockStages)
        return;
    const std::size_t size = (std::size_t{1} << stages) - kBlock;
    table.columnRe.resize(size);
    table.columnIm.resize(size);
    for (int s = kBlockStages; s < stages; ++s) {
        const std::size_t rows = std::size_t{1} << (s - kBlockStages);
        const std::size_t from = (std::size_t{1} << s) - 1;
        const std::size_t to = (std::size_t{1} << s) - kBlock;
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t j = 0; j < kBlock; ++j) {
                const std::size_t at = to + (j / kColumns) * (rows * kColumns) + r * kColumns + j % kColumns;
                table.columnRe[at] = table.re[from + r * kBlock + j];
                table.columnIm[at] = table.im[from + r * kBlock + j];
            }
    }
}

TwiddleTable MakeTwiddles(bool forward, int stages)
{
    TwiddleTable table;
    const std::size_t size = (std::size_t{1} << stages) - 1;
    table.re.resize(size);
    table.im.resize(size);
    double c1 = -1.0;
    double c2 = 0.0;
    for (int s = 0; s < stages; ++s) {
        const std::size_t l1 = std::size_t{1} << s;
        double* tRe = table.re.data() + (l1 - 1);
        double* tIm = table.im.data() + (l1 - 1);
        double u1 = 1.0;
        double u2 = 0.0;
        for (std::size_t j = 0; j < l1; ++j) {
            tRe[j] = u1;
            tIm[j] = u2;
            const double z = u1 * c1 - u2 * c2;
            u2 = u1 * c2 + u2 * c1;
            u1 = z;
        }
        c2 = std::sqrt((1.0 - c1) / 2.0);
        if (forward)
            c2 = -c2;
        c1 = std::sqrt((1.0 + c1) / 2.0);
    }
    ColumnTwiddles(table, stages);
    return table;
}

constexpr int kMostStages = 31;

const TwiddleTable& Twiddles(bool forward, int stages)
{
    static std::once_flag once[2][kMostStages + 1];
    static TwiddleTable tables[2][kMostStages + 1];
    const int direction = forward ? 1 : 0;
    std::call_once(once[direction][stages], [&] { tables[direction][stages] = MakeTwiddles(forward, stages); });
    return tables[direction][stages];
}

// Runs stages [first, last) over entries [begin, end), end - begin a multiple of the last group size:
// two stages per pass while two remain, then a single one.
void RunStages(double* re, double* im, std::size_t begin, std::size_t end, int first, int last,
               const TwiddleTable& twiddles)
{
    const StageKernels& kernels = Kernels();
    int s = first;
    for (; s + 2 <= last; s += 2) {
        const std::size_t l1 = std::size_t{1} << s;
        kernels.twoStages(re, im, begin, end, l1, twiddles.re.data() + (l1 - 1), twiddles.im.data() + (l1 - 1),
                          twiddles.re.data() + (2 * l1 - 1), twiddles.im.data() + (2 * l1 - 1));
    }
    if (s < last) {
        const std::size_t l1 = std::size_t{1} << s;
        kernels.oneStage(re, im, begin, end, l1, twiddles.re.data() + (l1 - 1), twiddles.im.data() + (l1 - 1));
    }
}


}  // namespace

namespace {

// Work arrays lent to a transform and handed back when it ends. Each performance is analysed on a
// thread of its own, so arrays kept per thread would be allocated, and their pages faulted in, once
// per performance; the pool passes the same arrays, already in memory, from one thread to the next.
class ScratchPool {
public:
    AlignedArray Take()
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        if (free_.empty())
            return {};
        AlignedArray values = std::move(free_.back());
        free_.pop_back();
        return values;
    }

    void Give(AlignedArray values)
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        // Beyond what the running threads use at once, arrays are freed rather than hoarded.
        if (free_.size() < kMostKept)
            free_.push_back(std::move(values));
    }

private:
    static constexpr std::size_t kMostKept = 96;
    std::mutex mutex_;
    std::vector<AlignedArray> free_;
};

ScratchPool& Pool()
{
    static ScratchPool pool;
    return pool;
}

// One array of the pool, at least `size` entries long, for as long as the object lives. Its contents
// are whatever the last user left: every user writes an entry before reading it.
class Scratch {
public:
    explicit Scratch(std::size_t size) : values_(Pool().Take())
    {
        if (values_.size() < size)
            values_.resize(size);
    }
    ~Scratch() { Pool().Give(std::move(values_)); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    double* data() { return values_.data(); }

private:
    AlignedArray values_;
};

// The entries of an input in plain arrays, for the paths that gather from arrays.
template <typename Input>
void ReadAll(const Input& input, std::size_t n, double* re, double* im)
{
    for (std::size_t i = 0; i < n; ++i)
        input.ReadOne(i, re[i], im[i]);
}

void GatherInput(const ArrayInput& input, std::size_t, double* workRe, double* workIm, int stages, Layout layout)
{
    GatherReversed(input.re, workRe, stages, layout);
    GatherReversed(input.im, workIm, stages, layout);
}

template <typename Input>
void GatherInput(const Input& input, std::size_t n, double* workRe, double* workIm, int stages, Layout layout)
{
    Scratch re(n);
    Scratch im(n);
    ReadAll(input, n, re.data(), im.data());
    GatherInput(ArrayInput{re.data(), im.data()}, n, workRe, workIm, stages, layout);
}

// Divides n values by their largest magnitude; zeros and false when that is not above 0 (all zeros,
// or a value that is not a number).
bool NormaliseByLargestMagnitude(double* values, std::size_t n)
{
    if (n == 0)
        return false;
    const auto [smallest, largest] = std::minmax_element(values, values + n);
    double divisor = *largest;
    if (divisor < std::fabs(*smallest))
        divisor = std::fabs(*smallest);
    if (!(divisor > 0.0)) {
        std::fill(values, values + n, 0.0);
        return false;
    }
    ElementKernels().divide(values, n, divisor);
    return true;
}

// Copies the finished work arrays (laid out with gaps) to the output.
void WriteOutput(const double* workRe, const double* workIm, std::size_t n, std::size_t block, Layout layout,
                 const TransformOutput& output)
{
    for (std::size_t begin = 0; begin < n; begin += block) {
        const double* fromRe = workRe + layout.At(begin);
        const double* fromIm = workIm + layout.At(begin);
        if (output.scaled) {
            for (std::size_t i = 0; i < block; ++i)
                output.re[begin + i] = fromRe[i] * output.scale;
            if (output.im)
                for (std::size_t i = 0; i < block; ++i)
                    output.im[begin + i] = fromIm[i] * output.scale;
        } else {
            std::copy(fromRe, fromRe + block, output.re + begin);
            if (output.im)
                std::copy(fromIm, fromIm + block, output.im + begin);
        }
    }
}

// The transform of 2^stages entries of `input` (stages within 0 .. kMostStages) into `output`, which may
// be the input's own arrays: every entry is read before the first is written.
//
// It runs on work arrays, filled in bit-reversed order (a permutation: no value changes). Every
// butterfly is the one of the radix-2 algorithm with the recurrence's twiddle; only the order in which
// independent butterflies run differs: stages 0 and 1 run while the entries are put in place, the early
// stages block by block while a block is in the L1 cache, the later ones column by column, whose
// results go straight to the output.
template <typename Input>
void Transform(std::int16_t direction, int stages, const Input& input, TransformOutput output)
{
    const std::size_t n = std::size_t{1} << stages;
    const StageKernels& kernels = Kernels();
    const TwiddleTable& twiddles = Twiddles(direction == kFftForward, stages);
    output.scaled = direction == kFftForward;
    output.scale = 1.0 / static_cast<double>(n);

    const int blockStages = std::min(stages, kBlockStages);
    const bool byColumns = stages - blockStages <= kMostLateStages && stages > kBlockStages;
    const Layout layout{byColumns ? kColumns : 0};
    Scratch workRe(layout.Size(n));
    Scratch workIm(layout.Size(n));
    int done = 0;
    if (kernels.fusedReverse && stages >= 4) {
        ReverseAndFirstTwoStagesWide(input, workRe.data(), workIm.data(), stages, layout, twiddles.re.data(),
                                     twiddles.im.data());
        done = 2;
    } else {
        GatherInput(input, n, workRe.data(), workIm.data(), stages, layout);
    }

    const std::size_t block = std::size_t{1} << blockStages;
    for (std::size_t begin = 0; begin < n; begin += block)
        RunStages(workRe.data() + layout.At(begin), workIm.data() + layout.At(begin), 0, block, done, blockStages,
                  twiddles);
    if (byColumns) {
        kernels.lateStages(workRe.data(), workIm.data(), n, blockStages, stages, layout.gap,
                           twiddles.columnRe.data(), twiddles.columnIm.data(), output);
        return;
    }
    RunStages(workRe.data(), workIm.data(), 0, n, blockStages, stages, twiddles);
    WriteOutput(workRe.data(), workIm.data(), n, block, layout, output);
}

// The correlation of two spectra of n = 2^stages entries each into n entries of output (see
// CrossCorrelation); false, with zeros, when there is nothing to normalise by.
bool CorrelateSpectra(const ConjugateProductInput& product, double* output, int stages)
{
    const std::size_t n = std::size_t{1} << stages;
    // Only the real part of the inverse transform is wanted.
    Transform(kFftInverse, stages, product, TransformOutput{output, nullptr});
    return NormaliseByLargestMagnitude(output, n);
}

}  // namespace

void UseTransformVectors(TransformVectors widest)
{
    vectorLimit = widest;
}

int FFT(std::int16_t direction, int stages, double* re, double* im)
{
    Transform(direction, std::clamp(stages, 0, kMostStages), ArrayInput{re, im}, TransformOutput{re, im});
    return 0;
}

void ForwardTransformOfSeries(const double* series, std::size_t length, int stages, double* re, double* im)
{
    stages = std::clamp(stages, 0, kMostStages);
    const std::size_t n = std::size_t{1} << stages;
    Transform(kFftForward, stages, PaddedSeriesInput{series, std::min(length, n)}, TransformOutput{re, im});
}

bool ComplexMagnitude(const std::vector<double>& re, const std::vector<double>& im, std::vector<double>& output)
{
    const std::size_t reachable = std::min({output.size(), re.size(), im.size()});
    ElementKernels().magnitude(re.data(), im.data(), output.data(), reachable);
    std::fill(output.begin() + static_cast<std::ptrdiff_t>(reachable), output.end(), 0.0);
    return reachable == output.size();
}

bool RelativeLevel(const std::vector<double>& input, std::vector<double>& output)
{
    if (input.empty())
        return false;
    const double reference = *std::max_element(input.begin(), input.end());
    const std::size_t reachable = std::min(input.size(), output.size());
    for (std::size_t i = 0; i < reachable; ++i) {
        const double ratio = input[i] / reference;
        if (ratio > 0.0)  // also false for a quotient that is not a number
            output[i] = -20.0 * std::log(ratio);
    }
    return reachable == input.size();
}

bool CrossCorrelation(const std::vector<double>& aRe, const std::vector<double>& aIm, const std::vector<double>& bRe,
                      const std::vector<double>& bIm, std::vector<double>& output, int stages)
{
    if (stages < 0 || stages > kMostStages) {
        std::fill(output.begin(), output.end(), 0.0);
        return false;
    }
    const std::size_t n = std::size_t{1} << stages;
    const std::size_t length = aRe.size();
    const bool sized = output.size() >= n && aIm.size() == length && bRe.size() == length &&
                       bIm.size() == length && length <= output.size();
    if (!sized) {
        std::fill(output.begin(), output.end(), 0.0);
        return false;
    }

    if (length == n && output.size() == n)
        return CorrelateSpectra(ConjugateProductInput{aRe.data(), aIm.data(), bRe.data(), bIm.data()}, output.data(),
                                stages);

    // Inputs shorter than the transform leave the output's own entries in the real parts beyond them.
    Scratch imaginary(output.size());
    std::fill(imaginary.data() + length, imaginary.data() + output.size(), 0.0);
    ElementKernels().conjugateProduct(aRe.data(), aIm.data(), bRe.data(), bIm.data(), output.data(),
                                      imaginary.data(), length);
    FFT(kFftInverse, stages, output.data(), imaginary.data());
    return NormaliseByLargestMagnitude(output.data(), output.size());
}

void CorrelationsOfSeries(const std::vector<double>& x, const std::vector<double>& y, int stages,
                          std::vector<double>& crossXY, std::vector<double>& autoX, std::vector<double>& autoY)
{
    stages = std::clamp(stages, 0, kMostStages);
    const std::size_t n = std::size_t{1} << stages;
    Scratch xRe(n), xIm(n), yRe(n), yIm(n);
    ForwardTransformOfSeries(x.data(), x.size(), stages, xRe.data(), xIm.data());
    ForwardTransformOfSeries(y.data(), y.size(), stages, yRe.data(), yIm.data());
    // Every entry is written below: storage the outputs already have is reused as it is.
    for (auto* output : {&crossXY, &autoX, &autoY})
        output->resize(n);
    CorrelateSpectra(ConjugateProductInput{xRe.data(), xIm.data(), yRe.data(), yIm.data()}, crossXY.data(), stages);
    CorrelateSpectra(ConjugateProductInput{xRe.data(), xIm.data(), xRe.data(), xIm.data()}, autoX.data(), stages);
    CorrelateSpectra(ConjugateProductInput{yRe.data(), yIm.data(), yRe.data(), yIm.data()}, autoY.data(), stages);
}
