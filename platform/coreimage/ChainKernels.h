#pragma once
// The blur chain's arithmetic loops, built twice: with vectors of four
// floats for any processor, and with vectors of eight where the processor
// has AVX2 (built without fused multiply-adds). The loops are written once
// (ChainLoops.h); every lane of an eight-float vector computes what a lane
// of a four-float one does, in the same order, so both give the same bits
// and which one runs is a matter of speed only. The choice is made once, at
// first use: AVX2 where the processor has it, unless the environment
// variable QUORVEL_COREIMAGE_SIMD is "baseline".
//
// Plain declarations only: the file built for AVX2 includes this.

#include <cstddef>
#include <cstdint>

namespace coreimage {

// Byte offsets of the channels in a stored pixel (CGImage's order).
struct ByteOrder {
    static constexpr bool kLittleEndian = __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__;
    static constexpr int kBlue = kLittleEndian ? 0 : 3, kGreen = kLittleEndian ? 1 : 2;
    static constexpr int kRed = kLittleEndian ? 2 : 1, kAlpha = kLittleEndian ? 3 : 0;
};

// Decoding of stored bytes: `linear` holds the linear value of each of
// the 256 bytes; `lanes` holds, for the red, then the green, then the blue
// byte, that value placed in its channel's lane of four floats (the red
// table also holds the alpha of an opaque pixel), so that an opaque pixel
// is three vector loads and two additions.
struct DecodeTables {
    const float* linear;
    const float* lanes;  // 3 x 256 x 4 floats
};

// What is known of a backdrop channel in every lane before blending: a
// constant backdrop's channels are black or not for the whole row.
enum class Backdrop { black, lit, either };

// Grid arguments shared by the reduction and the expansion: the grid's
// step, the phase (0 ... step - 1) in its cell of the first pixel, and the
// spline weights: `weights` holds 16 floats per phase (the weight of each of
// the four grid points repeated in four lanes), `pairWeights` 32 per phase
// (for each point, the weight of the phase and of the next, four lanes
// each).
struct GridLine {
    int step, phase;
    const float* weights;
    const float* pairWeights;
};

struct ChainKernels {
    const char* name;
    // Adds `count` stored pixels, decoded, each through its weights, to the
    // grid points they are tied to; points[0] is the grid point before the
    // first pixel's cell. The four sums of a cell stay in registers until
    // the cell is done.
    void (*reduceBytes)(const uint8_t* bytes, int count, const GridLine& grid, const DecodeTables& decode, float* points);
    // The same for working samples (four floats a pixel).
    void (*reduceSamples)(const float* samples, int count, const GridLine& grid, float* points);
    // to[i] += weight * from[i].
    void (*addScaled)(float* to, const float* from, float weight, size_t count);
    // The grid's symmetric FIR along a row: out[k] = taps[0] in[k] + sum over
    // d of taps[d] (in[k - d] + in[k + d]), for `count` points of four floats.
    void (*filterAcross)(const float* in, int count, const float* taps, int reach, float* out);
    // The same across rows `stride` floats apart, for `count` floats of the
    // row at `centre`.
    void (*filterDown)(const float* centre, size_t stride, size_t count, const float* taps, int reach, float* out);
    // out[i] = (w[0] rows[0][i] + w[1] rows[1][i]) + (w[2] rows[2][i] + w[3] rows[3][i]).
    void (*blendRows)(const float* const (&rows)[4], const float (&w)[4], size_t count, float* out);
    // Pixels from grid columns: `columns` holds, four floats each, the
    // column before the first pixel's cell and those after it.
    void (*expand)(const float* columns, int count, const GridLine& grid, float* out);
    // The colour dodge of `count` source pixels in `pixels` over a backdrop
    // row (four floats a pixel) or, without one, over the constant sample,
    // in place; with `asQuads` the result is left as quads (groups of four
    // pixels channel by channel, see RowSource::quadRow, room for whole
    // quads).
    void (*dodge)(float* pixels, const float* backdrop, const float* constant, const Backdrop (&known)[3], int count,
                  bool asQuads);
    // Working samples back to stored bytes, from a row of quads:
    // unpremultiply, encode the curve (LinearSRGB.h), premultiply the bytes
    // again.
    void (*encode)(const float* quads, int count, uint8_t* out);
};

// The kernels in use.
const ChainKernels& chainKernels();

// Which of the two builds runs from now on: `true` the four-float one,
// `false` the fastest the processor has. The tests compare the two.
void useBaselineKernels(bool baseline);

// The builds themselves; the AVX2 one is null where it is not built or the
// processor lacks AVX2.
const ChainKernels& baselineKernels();
const ChainKernels* avx2Kernels();

} // namespace coreimage
