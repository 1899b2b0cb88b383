#pragma once
// The blur chain's loops, written once over the vector type V: v4sf (four
// floats, one group) in the baseline build, v8sf (two groups of four side
// by side) in the AVX2 build (ChainKernels.h). Where the narrow loop holds
// one pixel or one grid point in a vector, the wide one holds two pixels or
// two grid points in its groups, so each lane computes what the narrow
// loop's lane computes, in the same order: both builds give the same bits.
//
// Only plain headers here: the file built for AVX2 includes this, and
// everything it defines lives in the target's namespace (Simd.h).

#include "coreimage/ChainKernels.h"
#include "coreimage/LinearSRGB.h"
#include "coreimage/Simd.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace coreimage {
inline namespace COREIMAGE_SIMD_TARGET {
namespace loops {

// kGroups<V> groups of four floats `apart` floats from each other, into or
// out of one vector (group g in lanes 4g ... 4g + 3).
template <class V>
inline V loadGroups(const float* p, size_t apart) {
    if constexpr (kGroups<V> == 1)
        return load(p);
    else
        return __builtin_shufflevector(load(p), load(p + apart), 0, 1, 2, 3, 4, 5, 6, 7);
}
template <class V>
inline void storeGroups(float* p, size_t apart, V v) {
    if constexpr (kGroups<V> == 1) {
        store(p, v);
    } else {
        store(p, __builtin_shufflevector(v, v, 0, 1, 2, 3));
        store(p + apart, __builtin_shufflevector(v, v, 4, 5, 6, 7));
    }
}

inline int smaller(int a, int b) { return a < b ? a : b; }

// ---- Decoding

// The working-space sample of a stored pixel. The bytes are premultiplied;
// the curve applies to the colour itself, which is premultiplied again.
inline v4sf sampleBytes(const uint8_t* in, const DecodeTables& t) {
    unsigned a = in[ByteOrder::kAlpha];
    if (a == 255) {
        const float* lanes = t.lanes;
        return load(lanes + 4 * in[ByteOrder::kRed]) +
               (load(lanes + 1024 + 4 * in[ByteOrder::kGreen]) + load(lanes + 2048 + 4 * in[ByteOrder::kBlue]));
    }
    auto channel = [a](unsigned c) {
        if (a == 0) return 0u;
        unsigned unpremultiplied = (c * 255 + a / 2) / a;
        return unpremultiplied < 255 ? unpremultiplied : 255u;
    };
    float alpha = a / 255.0f;
    const float* linear = t.linear;
    return v4sf{linear[channel(in[ByteOrder::kRed])] * alpha, linear[channel(in[ByteOrder::kGreen])] * alpha,
                linear[channel(in[ByteOrder::kBlue])] * alpha, alpha};
}

// ---- Reduction

// Adds `count` pixels, `sample(i)` each, through their weights to the grid
// points they are tied to. A vector holds kGroups<V> of a cell's four sums
// (neighbouring grid points), the pixel repeated in each group.
template <class V, class Sample>
inline void reduceCells(int count, const GridLine& grid, float* points, Sample&& sample) {
    constexpr int kSums = 4 / kGroups<V>, kApart = kLanes<V>;
    for (int i = 0, phase = grid.phase; i < count; points += 4, phase = 0) {
        int cellEnd = smaller(count, i + grid.step - phase);
        V sums[kSums] = {};
        for (; i < cellEnd; ++i, ++phase) {
            V v = repeated<V>(sample(i));
            const float* w = grid.weights + 16 * phase;
            for (int k = 0; k < kSums; ++k) sums[k] += load<V>(w + kApart * k) * v;
        }
        for (int k = 0; k < kSums; ++k) store(points + kApart * k, load<V>(points + kApart * k) + sums[k]);
    }
}

template <class V>
void reduceBytes(const uint8_t* bytes, int count, const GridLine& grid, const DecodeTables& decode, float* points) {
    reduceCells<V>(count, grid, points, [bytes, &decode](int i) { return sampleBytes(bytes + 4 * static_cast<ptrdiff_t>(i), decode); });
}

template <class V>
void reduceSamples(const float* samples, int count, const GridLine& grid, float* points) {
    reduceCells<V>(count, grid, points, [samples](int i) { return load(samples + 4 * static_cast<ptrdiff_t>(i)); });
}

// Loops the compiler vectorises at the target's width by itself.
inline void addScaled(float* __restrict to, const float* __restrict from, float weight, size_t count) {
    for (size_t i = 0; i < count; ++i) to[i] += weight * from[i];
}

// ---- The grid's filter

// Points k ... k + kGroups<V> - 1 of a row.
template <class V>
inline void filterPoints(const float* in, const float* taps, int reach, float* out) {
    V sum = taps[0] * load<V>(in);
    for (int d = 1; d <= reach; ++d) sum += taps[d] * (load<V>(in - 4 * d) + load<V>(in + 4 * d));
    store(out, sum);
}

template <class V>
void filterAcross(const float* in, int count, const float* taps, int reach, float* out) {
    constexpr int kPoints = kGroups<V>;
    int k = 0;
    for (; k + kPoints <= count; k += kPoints) filterPoints<V>(in + 4 * k, taps, reach, out + 4 * k);
    for (; k < count; ++k) filterPoints<v4sf>(in + 4 * k, taps, reach, out + 4 * k);
}

inline void filterDown(const float* centre, size_t stride, size_t count, const float* taps, int reach, float* __restrict out) {
    const float t0 = taps[0];
    for (size_t i = 0; i < count; ++i) out[i] = t0 * centre[i];
    for (int d = 1; d <= reach; ++d) {
        const float* __restrict below = centre - stride * d;
        const float* __restrict above = centre + stride * d;
        const float t = taps[d];
        for (size_t i = 0; i < count; ++i) out[i] += t * (below[i] + above[i]);
    }
}

// ---- Expansion

inline void blendRows(const float* const (&rows)[4], const float (&w)[4], size_t count, float* __restrict out) {
    const float* __restrict r0 = rows[0];
    const float* __restrict r1 = rows[1];
    const float* __restrict r2 = rows[2];
    const float* __restrict r3 = rows[3];
    const float w0 = w[0], w1 = w[1], w2 = w[2], w3 = w[3];
    for (size_t i = 0; i < count; ++i) out[i] = (w0 * r0[i] + w1 * r1[i]) + (w2 * r2[i] + w3 * r3[i]);
}

// `count` pixels of one cell from its four columns (a multiple of
// kGroups<V>, the vector's groups holding neighbouring pixels); `weights`
// holds 16 kGroups<V> floats a phase (GridLine). Answers where the next
// pixel goes.
template <class V>
inline float* expandInCell(const float* column, const float* weights, int phase, int count, float* out) {
    constexpr int kPixels = kGroups<V>, kApart = kLanes<V>;
    const V c0 = repeated<V>(load(column)), c1 = repeated<V>(load(column + 4));
    const V c2 = repeated<V>(load(column + 8)), c3 = repeated<V>(load(column + 12));
    for (int end = phase + count; phase < end; phase += kPixels, out += 4 * kPixels) {
        const float* w = weights + 16 * kPixels * phase;
        store(out, (load<V>(w) * c0 + load<V>(w + kApart) * c1) + (load<V>(w + 2 * kApart) * c2 + load<V>(w + 3 * kApart) * c3));
    }
    return out;
}

template <class V>
void expand(const float* columns, int count, const GridLine& grid, float* out) {
    constexpr int kPixels = kGroups<V>;
    const float* wide = kPixels == 1 ? grid.weights : grid.pairWeights;
    for (int i = 0, phase = grid.phase; i < count; columns += 4, phase = 0) {
        int inCell = smaller(count - i, grid.step - phase), whole = inCell - inCell % kPixels;
        out = expandInCell<V>(columns, wide, phase, whole, out);
        out = expandInCell<v4sf>(columns, grid.weights, phase + whole, inCell - whole, out);
        i += inCell;
    }
}

// ---- Colour dodge

// Pixels channel by channel: c[j] holds channel j of four pixels in each
// group of lanes.
template <class V>
struct Channels {
    V c[4];
};

// 4 kGroups<V> pixels, group g holding pixels 4g ... 4g + 3.
template <class V>
inline Channels<V> channelsOf(const float* pixels) {
    Channels<V> q;
    for (int j = 0; j < 4; ++j) q.c[j] = loadGroups<V>(pixels + 4 * j, 16);
    transpose(q.c[0], q.c[1], q.c[2], q.c[3]);
    return q;
}
template <class V>
inline void storePixels(Channels<V> q, float* pixels) {
    transpose(q.c[0], q.c[1], q.c[2], q.c[3]);
    for (int j = 0; j < 4; ++j) storeGroups(pixels + 4 * j, 16, q.c[j]);
}
// As quads: group g goes to quad g.
template <class V>
inline void storeQuads(const Channels<V>& q, float* quads) {
    for (int j = 0; j < 4; ++j) storeGroups(quads + 4 * j, 16, q.c[j]);
}

// The blend, every lane computed alike; alpha is source-over. A channel at
// (or, by rounding, above) its alpha divides by zero: the ratio is
// infinite or undefined, and the minimum with the backdrop's alpha then
// answers that alpha, which is the full dodge.
template <class V>
inline Channels<V> colorDodge(const Channels<V>& source, const Channels<V>& backdrop, const Backdrop (&known)[3]) {
    const V zero = splat<V>(0), one = splat<V>(1);
    V sa = source.c[3], da = backdrop.c[3];
    V sourceLeft = one - da, backdropLeft = one - sa;
    Channels<V> out;
    for (int i = 0; i < 3; ++i) {
        V sc = source.c[i], dc = backdrop.c[i];
        V sourceOnly = sc * sourceLeft;
        if (known[i] == Backdrop::black) {
            out.c[i] = sourceOnly;
            continue;
        }
        V keep = sourceOnly + dc * backdropLeft;
        V ratio = dc * sa / maxOr(sa - sc, zero);
        V dodged = minOr(ratio, da) * sa + keep;
        out.c[i] = known[i] == Backdrop::lit ? dodged : (dc <= 0 ? sourceOnly : dodged);
    }
    out.c[3] = sa + da * backdropLeft;
    return out;
}

// Pixels from ... to - 1 (whole vectors of them), in place.
template <class V>
inline void dodgeRun(float* pixels, const float* backdrop, const float* constant, const Backdrop (&known)[3], int from, int to,
                     bool asQuads) {
    Channels<V> fixed{};
    if (!backdrop)
        for (int j = 0; j < 4; ++j) fixed.c[j] = splat<V>(constant[j]);
    for (int i = from; i < to; i += 4 * kGroups<V>) {
        float* at = pixels + 4 * static_cast<size_t>(i);
        Channels<V> q = colorDodge<V>(channelsOf<V>(at), backdrop ? channelsOf<V>(backdrop + 4 * static_cast<size_t>(i)) : fixed, known);
        if (asQuads)
            storeQuads(q, at);
        else
            storePixels(q, at);
    }
}

template <class V>
void dodge(float* pixels, const float* backdrop, const float* constant, const Backdrop (&known)[3], int count, bool asQuads) {
    const int wide = count - count % (4 * kGroups<V>), quads = count - count % 4;
    dodgeRun<V>(pixels, backdrop, constant, known, 0, wide, asQuads);
    dodgeRun<v4sf>(pixels, backdrop, constant, known, wide, quads, asQuads);
    if (quads == count) return;
    // The last few pixels, padded to a whole quad.
    float last[16] = {}, under[16] = {};
    size_t rest = sizeof(float) * 4 * (count - quads);
    std::memcpy(last, pixels + 4 * quads, rest);
    if (backdrop) std::memcpy(under, backdrop + 4 * quads, rest);
    dodgeRun<v4sf>(last, backdrop ? under : nullptr, constant, known, 0, 4, asQuads);
    std::memcpy(pixels + 4 * quads, last, asQuads ? sizeof last : rest);
}

// ---- Encoding

// (byte * alpha + 127) / 255, rounded as the exact quotient would be.
template <class U>
inline U premultiplied(U byte, U alpha) {
    U x = byte * alpha + 128;
    return (x + (x >> 8)) >> 8;
}
// The native ARGB32 word, which is the byte order CGImage names.
template <class U>
inline U argbWord(U alpha, U red, U green, U blue) {
    return alpha << 24 | red << 16 | green << 8 | blue;
}

// Quads of working samples (four pixels, channel by channel) to stored
// pixels, kGroups<V> quads at a time. The colour is unpremultiplied by its
// alpha wherever that is below 1, also where it stores as 255 (from 254.5 /
// 255 up), since skipping the division there darkens the colour by up to a
// level; an alpha that stores as 255 is not premultiplied again. One that
// stores as 0 gives 0 whatever the colour, through the premultiplying.
template <class V>
inline void encodeQuads(const float* quads, uint8_t* out, const EncodeTables& tables);

// Four floats: only the table look-ups and the assembly of the words are
// done lane by lane, in integers, so that no vector is read back from lanes
// just stored one by one.
template <>
inline void encodeQuads<v4sf>(const float* quad, uint8_t* out, const EncodeTables& tables) {
    v4sf a = clampUnit(load(quad + 12));
    v4si a8 = __builtin_convertvector(a * 255.0f + 0.5f, v4si);
    bool allOpaque = allLanes(a8 == 255);
    bool allOne = allLanes(a == 1.0f);
    alignas(16) float values[12];
    alignas(16) int steps[12];
    const v4sf scale = splat(EncodeTables::kSteps - 0.01f);
    for (int c = 0; c < 3; ++c) {
        v4sf v = clampUnit(load(quad + 4 * c));
        if (!allOne) v = clampUnit(v / a);  // exact where the alpha is 1
        store(values + 4 * c, v);
        v4si step = __builtin_convertvector(v * scale, v4si);
        std::memcpy(steps + 4 * c, &step, sizeof step);
    }
    auto byte = [&](int c, int lane) -> uint32_t { return encodeClamped(values[4 * c + lane], steps[4 * c + lane], tables); };
    uint32_t words[4];
    if (allOpaque) {
        for (int p = 0; p < 4; ++p) words[p] = argbWord<uint32_t>(255, byte(0, p), byte(1, p), byte(2, p));
    } else {
        alignas(16) uint32_t alphas[4];
        std::memcpy(alphas, &a8, sizeof alphas);
        for (int p = 0; p < 4; ++p) {
            uint32_t alpha = alphas[p];
            words[p] = argbWord(alpha, premultiplied(byte(0, p), alpha), premultiplied(byte(1, p), alpha),
                                premultiplied(byte(2, p), alpha));
        }
    }
    std::memcpy(out, words, sizeof words);
}

#if defined(__AVX2__)
// Eight floats: the same arithmetic in every lane, the look-ups of a
// channel's eight values gathered (the byte at the start of a step read as
// the low byte of the four there).
template <>
inline void encodeQuads<v8sf>(const float* quads, uint8_t* out, const EncodeTables& tables) {
    typedef unsigned v8su __attribute__((vector_size(32)));
    v8sf a = clampUnit(loadGroups<v8sf>(quads + 12, 16));
    v8si a8 = __builtin_convertvector(a * 255.0f + 0.5f, v8si);
    bool allOpaque = _mm256_movemask_ps(reinterpret_cast<__m256>(a8 == 255)) == 0xff;
    bool allOne = _mm256_movemask_ps(reinterpret_cast<__m256>(a == 1.0f)) == 0xff;
    const v8sf scale = splat<v8sf>(EncodeTables::kSteps - 0.01f);
    v8su bytes[3];
    for (int c = 0; c < 3; ++c) {
        v8sf v = clampUnit(loadGroups<v8sf>(quads + 4 * c, 16));
        if (!allOne) v = clampUnit(v / a);  // exact where the alpha is 1
        __m256i step = reinterpret_cast<__m256i>(__builtin_convertvector(v * scale, v8si));
        v8su coarse = reinterpret_cast<v8su>(_mm256_i32gather_epi32(reinterpret_cast<const int*>(tables.coarse), step, 1)) & 0xffu;
        v8sf split = _mm256_i32gather_ps(tables.split, step, 4);
        bytes[c] = coarse - reinterpret_cast<v8su>(v >= split);  // a true comparison is all ones
    }
    v8su words;
    if (allOpaque) {
        words = argbWord(v8su{} + 255u, bytes[0], bytes[1], bytes[2]);
    } else {
        v8su alpha = reinterpret_cast<v8su>(a8);
        words = argbWord(alpha, premultiplied(bytes[0], alpha), premultiplied(bytes[1], alpha), premultiplied(bytes[2], alpha));
    }
    std::memcpy(out, &words, sizeof words);
}
#endif

template <class V>
void encode(const float* quads, int count, uint8_t* out) {
    const EncodeTables& tables = encodeTables();
    int i = 0;
    for (; i + 4 * kGroups<V> <= count; i += 4 * kGroups<V>) encodeQuads<V>(quads + 4 * i, out + 4 * i, tables);
    for (; i + 4 <= count; i += 4) encodeQuads<v4sf>(quads + 4 * i, out + 4 * i, tables);
    if (i == count) return;
    uint8_t bytes[16];
    encodeQuads<v4sf>(quads + 4 * i, bytes, tables);
    std::memcpy(out + 4 * i, bytes, 4 * (count - i));
}

// ---- The table of one build

template <class V>
constexpr ChainKernels kernelsOf(const char* name) {
    return {name,        &reduceBytes<V>, &reduceSamples<V>, &addScaled, &filterAcross<V>,
            &filterDown, &blendRows,      &expand<V>,        &dodge<V>,       &encode<V>};
}

} // namespace loops
} // namespace COREIMAGE_SIMD_TARGET
} // namespace coreimage
