#include "tests/SpectrumMath.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <mutex>

namespace {

// The work arrays of a transform are laid out in blocks of 2^10 entries, each followed by a gap of one
// cache line when the later stages run column by column: without it the rows of a column would be a
// power of two apart and crowd into the same cache sets.
constexpr int kBlockStages = 10;
constexpr std::size_t kBlock = std::size_t{1} << kBlockStages;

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

template <typename V>
__attribute__((always_inline)) inline void LateStagesOver(double* re, double* im, std::size_t n, int first, int last,
                                                          std::size_t gap, const double* twRe, const double* twIm)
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
        for (int s = first; s < last; ++s) {
            const std::size_t l1Rows = std::size_t{1} << (s - first);
            // This stage's twiddles of the eight columns, row after row (see ColumnTwiddles).
            const std::size_t at = ((std::size_t{1} << s) - stride) + (j / kColumns) * (l1Rows * kColumns);
            const double* u1 = twRe + at;
            const double* u2 = twIm + at;
            for (std::size_t r = 0; r < l1Rows; ++r)
                for (std::size_t v = 0; v < perRow; ++v) {
                    const V w1 = Load<V>(u1 + r * kColumns + v * width);
                    const V w2 = Load<V>(u2 + r * kColumns + v * width);
                    for (std::size_t g = 0; g < rows; g += 2 * l1Rows)
                        Butterfly(bufRe[g + r][v], bufIm[g + r][v], bufRe[g + r + l1Rows][v],
                                  bufIm[g + r + l1Rows][v], w1, w2);
                }
        }
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t v = 0; v < perRow; ++v) {
                Store(re + r * rowStride + j + v * width, bufRe[r][v]);
                Store(im + r * rowStride + j + v * width, bufIm[r][v]);
            }
    }
}

#pragma GCC diagnostic pop

struct StageKernels {
    void (*twoStages)(double*, double*, std::size_t, std::size_t, std::size_t, const double*, const double*,
                      const double*, const double*);
    void (*oneStage)(double*, double*, std::size_t, std::size_t, std::size_t, const double*, const double*);
    void (*lateStages)(double*, double*, std::size_t, int, int, std::size_t, const double*, const double*);
    // Bit reversal fused with stages 0 and 1; null where the gather and the stages run apart.
    void (*reverseAndFirstTwoStages)(const double*, const double*, double*, double*, int, Layout, const double*,
                                     const double*);
};

void LateStagesPair(double* re, double* im, std::size_t n, int first, int last, std::size_t gap, const double* twRe,
                    const double* twIm)
{
    LateStagesOver<Pair>(re, im, n, first, last, gap, twRe, twIm);
}

__attribute__((target("avx2"))) void LateStagesQuad(double* re, double* im, std::size_t n, int first, int last,
                                                    std::size_t gap, const double* twRe, const double* twIm)
{
    LateStagesOver<Quad>(re, im, n, first, last, gap, twRe, twIm);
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

// Bit reversal and stages 0 and 1 in one pass from the caller's arrays into the work arrays (n >= 16).
// Group g (entries 4g .. 4g + 3 after the reversal) takes its four entries from positions h, h + n/2,
// h + n/4 and h + 3n/4 of the source, h being g's reversal in two bits fewer; four consecutive h are
// loaded side by side, taken through both stages, transposed and stored as four groups.
__attribute__((target("avx2"))) void ReverseAndFirstTwoStagesWide(const double* re, const double* im, double* workRe,
                                                                  double* workIm, int stages, Layout layout,
                                                                  const double* tRe, const double* tIm)
{
    const std::size_t n = std::size_t{1} << stages;
    const std::size_t quarter = n / 4;
    const std::vector<std::uint32_t>& groupOf = ReversedPositions(quarter);
    const Quad wr = {tRe[0], tRe[0], tRe[0], tRe[0]}, wi = {tIm[0], tIm[0], tIm[0], tIm[0]};
    const Quad v0r = {tRe[1], tRe[1], tRe[1], tRe[1]}, v0i = {tIm[1], tIm[1], tIm[1], tIm[1]};
    const Quad v1r = {tRe[2], tRe[2], tRe[2], tRe[2]}, v1i = {tIm[2], tIm[2], tIm[2], tIm[2]};
    for (std::size_t h = 0; h < quarter; h += 4) {
        Quad ar = Load<Quad>(re + h), br = Load<Quad>(re + 2 * quarter + h);
        Quad cr = Load<Quad>(re + quarter + h), dr = Load<Quad>(re + 3 * quarter + h);
        Quad ai = Load<Quad>(im + h), bi = Load<Quad>(im + 2 * quarter + h);
        Quad ci = Load<Quad>(im + quarter + h), di = Load<Quad>(im + 3 * quarter + h);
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

// Element-wise steps of the correlation, four entries at a time where AVX2 is present; each entry gets
// the same operations in the same order either way.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpsabi"
struct SeriesKernels {
    void (*conjugateProduct)(const double*, const double*, const double*, const double*, double*, double*,
                             std::size_t);
    void (*divide)(double*, std::size_t, double);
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

const SeriesKernels& ElementKernels()
{
    static const SeriesKernels kernels = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2"))
            return SeriesKernels{ConjugateProductQuad, DivideQuad};
        return SeriesKernels{ConjugateProductPair, DividePair};
    }();
    return kernels;
}

const StageKernels& Kernels()
{
    static const StageKernels kernels = [] {
        __builtin_cpu_init();
        if (__builtin_cpu_supports("avx2"))
            return StageKernels{TwoStagesQuad, OneStageQuad, LateStagesQuad, ReverseAndFirstTwoStagesWide};
        return StageKernels{TwoStagesPair, OneStagePair, LateStagesPair, nullptr};
    }();
    return kernels;
}

// The twiddle factors of every stage as the half-angle recurrence yields them: stage s (groups of 2^s
// pairs) starts at entry 2^s - 1. They depend only on the stage and the direction, never on the length,
// so they are worked out once per stage count and direction and then shared, read-only, by every thread.
struct TwiddleTable {
    std::vector<double> re;
    std::vector<double> im;
    // The same factors of the stages from kBlockStages on, reordered for the column-by-column pass:
    // stage s starts at 2^s - 2^kBlockStages; within it, the factors of eight neighbouring columns
    // follow each other row by row, so a pass reads them in order instead of 2^kBlockStages apart.
    std::vector<double> columnRe;
    std::vector<double> columnIm;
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

int FFT(std::int16_t direction, int stages, double* re, double* im)
{
    stages = std::clamp(stages, 0, kMostStages);
    const std::size_t n = std::size_t{1} << stages;
    const StageKernels& kernels = Kernels();
    const TwiddleTable& twiddles = Twiddles(direction == kFftForward, stages);

    // The transform runs on per-thread work arrays, filled in bit-reversed order (a permutation: no value
    // changes) and written back at the end, scaled for the forward direction. Every butterfly is the one
    // of the radix-2 algorithm with the recurrence's twiddle; only the order in which independent
    // butterflies run differs: stages 0 and 1 run while the entries are put in place, the early stages
    // block by block while a block is in the L1 cache, the later ones column by column.
    const int blockStages = std::min(stages, kBlockStages);
    const bool byColumns = stages - blockStages <= kMostLateStages && stages > kBlockStages;
    const Layout layout{byColumns ? kColumns : 0};
    thread_local std::vector<double> workRe;
    thread_local std::vector<double> workIm;
    if (workRe.size() < layout.Size(n)) {
        workRe.resize(layout.Size(n));
        workIm.resize(layout.Size(n));
    }
    int done = 0;
    if (kernels.reverseAndFirstTwoStages && stages >= 4) {
        kernels.reverseAndFirstTwoStages(re, im, workRe.data(), workIm.data(), stages, layout, twiddles.re.data(),
                                         twiddles.im.data());
        done = 2;
    } else {
        GatherReversed(re, workRe.data(), stages, layout);
        GatherReversed(im, workIm.data(), stages, layout);
    }

    const std::size_t block = std::size_t{1} << blockStages;
    for (std::size_t begin = 0; begin < n; begin += block)
        RunStages(workRe.data() + layout.At(begin), workIm.data() + layout.At(begin), 0, block, done, blockStages,
                  twiddles);
    if (byColumns)
        kernels.lateStages(workRe.data(), workIm.data(), n, blockStages, stages, layout.gap,
                           twiddles.columnRe.data(), twiddles.columnIm.data());
    else
        RunStages(workRe.data(), workIm.data(), 0, n, blockStages, stages, twiddles);

    // Dividing by a power of two and multiplying by its reciprocal give the same doubles.
    const double scale = direction == kFftForward ? 1.0 / static_cast<double>(n) : 1.0;
    for (std::size_t begin = 0; begin < n; begin += block) {
        const double* fromRe = workRe.data() + layout.At(begin);
        const double* fromIm = workIm.data() + layout.At(begin);
        if (direction == kFftForward) {
            for (std::size_t i = 0; i < block; ++i) {
                re[begin + i] = fromRe[i] * scale;
                im[begin + i] = fromIm[i] * scale;
            }
        } else {
            std::copy(fromRe, fromRe + block, re + begin);
            std::copy(fromIm, fromIm + block, im + begin);
        }
    }
    return 0;
}

bool ComplexMagnitude(const std::vector<double>& re, const std::vector<double>& im, std::vector<double>& output)
{
    const std::size_t reachable = std::min({output.size(), re.size(), im.size()});
    for (std::size_t i = 0; i < reachable; ++i)
        output[i] = std::sqrt(re[i] * re[i] + im[i] * im[i]);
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

    thread_local std::vector<double> imaginary;
    imaginary.resize(output.size());
    std::fill(imaginary.begin() + static_cast<std::ptrdiff_t>(length), imaginary.end(), 0.0);
    const SeriesKernels& kernels = ElementKernels();
    kernels.conjugateProduct(aRe.data(), aIm.data(), bRe.data(), bIm.data(), output.data(), imaginary.data(),
                             length);
    FFT(kFftInverse, stages, output.data(), imaginary.data());

    if (output.empty())
        return false;
    const auto [smallest, largest] = std::minmax_element(output.begin(), output.end());
    double divisor = *largest;
    if (divisor < std::fabs(*smallest))
        divisor = std::fabs(*smallest);
    // An all-zero product has nothing to normalise by: the correlation is reported as zeros.
    if (!(divisor > 0.0)) {
        std::fill(output.begin(), output.end(), 0.0);
        return false;
    }
    kernels.divide(output.data(), output.size(), divisor);
    return true;
}
