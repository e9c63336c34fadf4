#include "engine/render/SoftRaster.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/image/Texture.h"

namespace engine {

namespace {

inline uint32_t C8(float c) {
    return static_cast<uint32_t>(std::clamp(c, 0.f, 1.f) * 255.f + 0.5f);
}

// Scales all four 8-bit channels of a word by k / 256 (k in 0..256).
inline uint32_t Scale4(uint32_t p, uint32_t k) {
    uint32_t rb = ((p & 0x00ff00ffu) * k >> 8) & 0x00ff00ffu;
    uint32_t ag = (((p >> 8) & 0x00ff00ffu) * k) & 0xff00ff00u;
    return rb | ag;
}

// Premultiplied source over the frame pixel.
inline void Over(uint32_t& d, uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return;
    if (a == 255) {
        d = p;
        return;
    }
    d = p + Scale4(d, 256 - (a + (a >> 7)));
}

// Modulates a premultiplied texel by a colour given as factors 0..256.
inline uint32_t Tint(uint32_t p, uint32_t mr, uint32_t mg, uint32_t mb, uint32_t ma) {
    uint32_t a = (p >> 24) * ma >> 8;
    uint32_t r = (((p >> 16) & 0xff) * mr >> 8) * ma >> 8;
    uint32_t g = (((p >> 8) & 0xff) * mg >> 8) * ma >> 8;
    uint32_t b = ((p & 0xff) * mb >> 8) * ma >> 8;
    return (a << 24) | (r << 16) | (g << 8) | b;
}

// c * a / 255, rounded, without a division.
inline uint32_t MulDiv255(uint32_t c, uint32_t a) {
    uint32_t t = c * a + 128;
    return (t + (t >> 8)) >> 8;
}

inline uint32_t Premultiplied(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
    if (a == 255) return 0xff000000u | (r << 16) | (g << 8) | b;
    return (a << 24) | (MulDiv255(r, a) << 16) | (MulDiv255(g, a) << 8) | MulDiv255(b, a);
}

// How the texels of one draw are modulated before they are blended: kept as they are, faded
// (every channel times ma / 256) or tinted (colour channels times m / 256, then all times ma / 256).
struct Modulation {
    bool plain = true;
    uint32_t mr = 256, mg = 256, mb = 256, ma = 256;
    uint32_t Apply(uint32_t p) const { return plain ? p : Tint(p, mr, mg, mb, ma); }
};

#if defined(__SSE2__)
// Four pixels at a time, with the same integer steps as Over and Tint: every channel product fits
// 16 bits (at most 255 * 256), so the results are bit for bit those of the scalar code.
struct Simd {
    __m128i zero = _mm_setzero_si128();
    __m128i alpha = _mm_set1_epi32(static_cast<int>(0xff000000u));
    __m128i k256 = _mm_set1_epi32(256);
    __m128i mul, ma;
    bool plain;
    explicit Simd(const Modulation& m)
        : mul(_mm_setr_epi16(static_cast<short>(m.mb), static_cast<short>(m.mg), static_cast<short>(m.mr), 256,
                             static_cast<short>(m.mb), static_cast<short>(m.mg), static_cast<short>(m.mr), 256)),
          ma(_mm_set1_epi16(static_cast<short>(m.ma))),
          plain(m.plain) {}
    __m128i Modulate(__m128i p) const {
        if (plain) return p;
        __m128i lo = _mm_unpacklo_epi8(p, zero), hi = _mm_unpackhi_epi8(p, zero);
        lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(lo, mul), 8), ma), 8);
        hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_srli_epi16(_mm_mullo_epi16(hi, mul), 8), ma), 8);
        return _mm_packus_epi16(lo, hi);
    }
    // Premultiplied p over the four pixels at d.
    void Over(uint32_t* d, __m128i p) const {
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(p, zero)) == 0xffff) return;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(p, alpha), alpha)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d), p);
            return;
        }
        __m128i a = _mm_srli_epi32(p, 24);
        __m128i k = _mm_sub_epi32(k256, _mm_add_epi32(a, _mm_srli_epi32(a, 7)));
        k = _mm_or_si128(k, _mm_slli_epi32(k, 16));
        __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d));
        __m128i lo = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_unpacklo_epi32(k, k)), 8);
        __m128i hi = _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_unpackhi_epi32(k, k)), 8);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d), _mm_add_epi32(p, _mm_packus_epi16(lo, hi)));
    }
};
#endif

// std::ceil for values well inside the range of an int.
inline float CeilNear(float x) {
    const float t = static_cast<float>(static_cast<int32_t>(x));
    return t < x ? t + 1 : t;
}

// std::ceil without the library's generic sequence for the values a frame's edges give.
inline float Ceil(float x) {
    if (!(std::fabs(x) < 1e9f)) return std::ceil(x);
    return CeilNear(x);
}

// Narrows [lo, hi] to the steps i at which start + step * i lies in [0, most].
inline void InsideRange(int32_t start, int32_t step, int32_t most, int& lo, int& hi) {
    auto floorDiv = [](int64_t p, int64_t q) { return p / q - ((p % q != 0) && ((p < 0) != (q < 0))); };
    auto ceilDiv = [&](int64_t p, int64_t q) { return -floorDiv(-p, q); };
    int64_t first, last;
    if (step == 0) {
        if (start < 0 || start > most) lo = hi + 1;
        return;
    }
    if (step > 0) {
        first = ceilDiv(-static_cast<int64_t>(start), step);
        last = floorDiv(static_cast<int64_t>(most) - start, step);
    } else {
        first = ceilDiv(static_cast<int64_t>(most) - start, step);
        last = floorDiv(-static_cast<int64_t>(start), step);
    }
    lo = static_cast<int>(std::max<int64_t>(lo, first));
    hi = static_cast<int>(std::min<int64_t>(hi, last));
}

// Blends the texels fetch(0) .. fetch(n - 1), modulated, over d[0 .. n); fetch is called once
// per pixel, in order.
template <class Fetch>
inline void BlendSpan(uint32_t* __restrict d, int n, const Modulation& m, Fetch fetch) {
    int i = 0;
#if defined(__SSE2__)
    const Simd simd(m);
    for (; i + 4 <= n; i += 4) {
        const uint32_t t0 = fetch(i), t1 = fetch(i + 1), t2 = fetch(i + 2), t3 = fetch(i + 3);
        simd.Over(d + i, simd.Modulate(_mm_setr_epi32(static_cast<int>(t0), static_cast<int>(t1), static_cast<int>(t2),
                                                      static_cast<int>(t3))));
    }
#endif
    for (; i < n; ++i) Over(d[i], m.Apply(fetch(i)));
}

}  // namespace

void SoftRaster::Resize(int width, int height) {
    _own.assign(static_cast<size_t>(std::max(width, 0)) * std::max(height, 0), 0xff000000u);
    Attach(_own.data(), width, height, width * 4);
}

void SoftRaster::Attach(uint32_t* pixels, int width, int height, int pitchBytes) {
    _px = pixels;
    _w = width;
    _h = height;
    _pitch = pitchBytes;
    SetClip(std::nullopt);
}

void SoftRaster::Clear(uint32_t argb) {
    // Deferred: a frame whose first draw is an opaque full-frame backdrop never pays for it.
    _pendingClear = true;
    _clearColor = argb;
}

[[gnu::optimize("tree-vectorize")]] void SoftRaster::FlushClear() {
    if (!_pendingClear) return;
    _pendingClear = false;
    for (int y = 0; y < _h; ++y) std::fill(row(y), row(y) + _w, _clearColor);
}

void SoftRaster::SetOccluders(const OccluderQuad* quads, int count) {
    _occActive = false;
    if (!quads || count <= 0 || _w <= 0 || _h <= 0) return;
    _occRuns.clear();
    for (int q = 0; q < count; ++q) {
        const OccluderQuad& o = quads[q];
        // Triangles are counted from 0, so an occluder of the first one (a full-frame backdrop)
        // has nothing under it to hide.
        if (o.triangle <= 0) continue;
        // Inside means on the positive side of every edge, whichever way the corners turn.
        float area = 0;
        for (int i = 0; i < 4; ++i) area += o.x[i] * o.y[(i + 1) % 4] - o.x[(i + 1) % 4] * o.y[i];
        if (!(std::fabs(area) > 1)) continue;
        const float turn = area > 0 ? 1.f : -1.f;
        float A[4], B[4], C[4], R[4];
        float top = o.y[0], bottom = o.y[0];
        for (int i = 0; i < 4; ++i) {
            const int j = (i + 1) % 4;
            A[i] = (o.y[i] - o.y[j]) * turn;
            B[i] = (o.x[j] - o.x[i]) * turn;
            C[i] = -(A[i] * o.x[i] + B[i] * o.y[i]);
            R[i] = A[i] != 0 ? 1.0f / A[i] : 0.0f;
            top = std::min(top, o.y[i]);
            bottom = std::max(bottom, o.y[i]);
        }
        if (!(top < _h) || !(bottom >= 0)) continue;
        const int y0 = std::max(0, static_cast<int>(std::floor(top))), y1 = std::min(_h - 1, static_cast<int>(bottom));
        for (int y = y0; y <= y1; ++y) {
            const float py = y + 0.5f;
            float xl = -1e30f, xr = 1e30f;
            bool empty = false;
            for (int i = 0; i < 4; ++i) {
                const float k = B[i] * py + C[i];
                if (A[i] > 0)
                    xl = std::max(xl, -k * R[i]);
                else if (A[i] < 0)
                    xr = std::min(xr, -k * R[i]);
                else if (k <= 0)
                    empty = true;
            }
            // Pixel centres strictly between xl and xr.
            if (empty || !(xl < xr) || xr < 0 || xl > _w) continue;
            const float l = std::max(xl, -1.f), r = std::min(xr, static_cast<float>(_w) + 1);
            const int a = std::max(0, 1 - static_cast<int>(Ceil(0.5f - l)));
            const int b = std::min(_w - 1, static_cast<int>(Ceil(r - 0.5f)) - 1);
            if (a <= b) _occRuns.push_back(OccRun{y, a, b, o.triangle});
        }
    }
    // Bucketed by row, each row's runs from left to right.
    _occRowStart.assign(static_cast<size_t>(_h) + 1, 0);
    for (const OccRun& r : _occRuns) ++_occRowStart[static_cast<size_t>(r.y) + 1];
    for (int y = 0; y < _h; ++y) _occRowStart[static_cast<size_t>(y) + 1] += _occRowStart[static_cast<size_t>(y)];
    _occSpans.resize(_occRuns.size());
    for (const OccRun& r : _occRuns) {
        // The bucket's start moves on as it fills; put right below.
        _occSpans[static_cast<size_t>(_occRowStart[static_cast<size_t>(r.y)]++)] = OccSpan{r.x0, r.x1, r.triangle};
    }
    for (int y = _h; y > 0; --y) _occRowStart[static_cast<size_t>(y)] = _occRowStart[static_cast<size_t>(y) - 1];
    _occRowStart[0] = 0;
    // Per row, the runs sorted by their left ends, the union of them all (merged) and the first
    // and last triangles among them: a draw before every occluder of a row (the cloth, the
    // shadows) walks the union, one after them all (the canvas over the world) none.
    _occUnion.clear();
    _occUnionStart.assign(static_cast<size_t>(_h) + 1, 0);
    _occRowFirst.assign(static_cast<size_t>(_h), 0);
    _occRowLast.assign(static_cast<size_t>(_h), 0);
    for (int y = 0; y < _h; ++y) {
        const int b = _occRowStart[static_cast<size_t>(y)], e = _occRowStart[static_cast<size_t>(y) + 1];
        OccSpan* row = _occSpans.data() + b;
        int firstTriangle = b < e ? row[0].triangle : 0, lastTriangle = firstTriangle;
        for (int i = 1; i < e - b; ++i) {
            const OccSpan sp = row[i];
            firstTriangle = std::min(firstTriangle, sp.triangle);
            lastTriangle = std::max(lastTriangle, sp.triangle);
            int j = i;
            for (; j > 0 && row[j - 1].x0 > sp.x0; --j) row[j] = row[j - 1];
            row[j] = sp;
        }
        for (int i = 0; i < e - b; ++i) {
            if (_occUnion.size() > static_cast<size_t>(_occUnionStart[static_cast<size_t>(y)]) &&
                row[i].x0 <= _occUnion.back().x1 + 1)
                _occUnion.back().x1 = std::max(_occUnion.back().x1, row[i].x1);
            else
                _occUnion.push_back(row[i]);
        }
        _occUnionStart[static_cast<size_t>(y) + 1] = static_cast<int>(_occUnion.size());
        _occRowFirst[static_cast<size_t>(y)] = firstTriangle;
        _occRowLast[static_cast<size_t>(y)] = lastTriangle;
    }
    _occNamed.assign(_occNamed.size(), 0);
    for (int q = 0; q < count; ++q) {
        const int named = quads[q].triangle;
        if (named < 0) continue;
        if (static_cast<size_t>(named) >= _occNamed.size()) _occNamed.resize(static_cast<size_t>(named) + 1, 0);
        _occNamed[static_cast<size_t>(named)] = 1;
    }
    _occActive = !_occRuns.empty();
}

template <class Draw>
void SoftRaster::VisibleRuns(int y, int x0, int x1, Draw draw) const {
    if (!_occActive) {
        draw(x0, x1);
        return;
    }
    const int first = _occRowStart[static_cast<size_t>(y)];
    if (first == _occRowStart[static_cast<size_t>(y) + 1] || _triangle >= _occRowLast[static_cast<size_t>(y)]) {
        draw(x0, x1);
        return;
    }
    if (_triangle < _occRowFirst[static_cast<size_t>(y)]) {
        int x = x0;
        const int e = _occUnionStart[static_cast<size_t>(y) + 1];
        for (int k = _occUnionStart[static_cast<size_t>(y)]; k < e && x <= x1; ++k) {
            const OccSpan& sp = _occUnion[static_cast<size_t>(k)];
            if (sp.x1 < x) continue;
            if (sp.x0 > x) draw(x, std::min(sp.x0 - 1, x1));
            x = std::max(x, sp.x1 + 1);
        }
        if (x <= x1) draw(x, x1);
        return;
    }
    // The runs of later triangles, walked by their left ends: the pixels before each one that
    // overlaps what is left are drawn.
    int x = x0;
    const int end = _occRowStart[static_cast<size_t>(y) + 1];
    for (int k = first; k < end; ++k) {
        const OccSpan& s = _occSpans[static_cast<size_t>(k)];
        if (s.x0 > x1) break;
        if (s.triangle <= _triangle || s.x1 < x) continue;
        if (s.x0 > x) draw(x, s.x0 - 1);
        x = s.x1 + 1;
        if (x > x1) return;
    }
    if (x <= x1) draw(x, x1);
}

void SoftRaster::SetClip(const std::optional<PixelRect>& clip) {
    if (!clip) {
        _cx0 = _cy0 = 0;
        _cx1 = _w;
        _cy1 = _h;
        return;
    }
    _cx0 = std::clamp(clip->x, 0, _w);
    _cy0 = std::clamp(clip->y, 0, _h);
    _cx1 = std::clamp(clip->x + clip->w, _cx0, _w);
    _cy1 = std::clamp(clip->y + clip->h, _cy0, _h);
}

const SoftRaster::Prep& SoftRaster::Prepared(const Texture* t) {
    Prep& p = _prepared[t->id()];
    p.unused = 0;
    const int w = t->width(), h = t->height();
    size_t n = static_cast<size_t>(w) * h;
    if (p.version != t->version() || p.words.size() != n) {
        p.words.resize(n);
        p.runs.clear();
        p.rowRuns.assign(static_cast<size_t>(h) + 1, 0);
        const uint8_t* s = t->data();
        bool all = true;
        for (int y = 0; y < h; ++y) {
            int start = -1;
            for (int x = 0; x < w; ++x, s += 4) {
                p.words[static_cast<size_t>(y) * w + x] = Premultiplied(s[0], s[1], s[2], s[3]);
                all &= s[3] == 255;
                if (s[3] != 0 && start < 0) start = x;
                if (s[3] == 0 && start >= 0) {
                    p.runs.push_back(Prep::Run{start, x - 1});
                    start = -1;
                }
            }
            if (start >= 0) p.runs.push_back(Prep::Run{start, w - 1});
            p.rowRuns[static_cast<size_t>(y) + 1] = static_cast<uint32_t>(p.runs.size());
        }
        p.opaque = all;
        p.version = t->version();
    }
    return p;
}

void SoftRaster::EndFrame() {
    for (auto it = _prepared.begin(); it != _prepared.end();) {
        if (++it->second.unused > 300)
            it = _prepared.erase(it);
        else
            ++it;
    }
}

void SoftRaster::DrawRect(const Texture* t, float x0, float y0, float x1, float y1, float u0, float v0, float u1,
                          float v1, const RenderVertex& col) {
    // Pixel centres inside [x0, x1) x [y0, y1).
    int px0 = std::max(_cx0, static_cast<int>(std::ceil(x0 - 0.5f)));
    int px1 = std::min(_cx1, static_cast<int>(std::ceil(x1 - 0.5f)));
    int py0 = std::max(_cy0, static_cast<int>(std::ceil(y0 - 0.5f)));
    int py1 = std::min(_cy1, static_cast<int>(std::ceil(y1 - 0.5f)));
    if (px0 >= px1 || py0 >= py1) return;
    uint32_t ca = C8(col.a), cr = C8(col.r), cg = C8(col.g), cb = C8(col.b);
    if (ca == 0) return;
    if (!t || t->width() <= 0 || t->height() <= 0) {
        FillSpan(px0, px1, py0, py1, Premultiplied(cr, cg, cb, ca));
        return;
    }
    const Prep& prep = Prepared(t);
    const uint32_t* tex = prep.words.data();
    const bool opaque = prep.opaque;
    const int tw = t->width(), th = t->height();
    uint32_t mr = cr + (cr >> 7), mg = cg + (cg >> 7), mb = cb + (cb >> 7), ma = ca + (ca >> 7);
    enum { kPlain, kFade, kTint } mode = (mr == 256 && mg == 256 && mb == 256) ? (ma == 256 ? kPlain : kFade) : kTint;
    // Texel steps in 16.16 fixed point; u and v may run backwards (mirrored pictures).
    float du = (u1 - u0) * tw / (x1 - x0), dv = (v1 - v0) * th / (y1 - y0);
    float uStart = u0 * tw + (px0 + 0.5f - x0) * du;
    float vStart = v0 * th + (py0 + 0.5f - y0) * dv;
    int64_t fu0 = static_cast<int64_t>(std::floor(static_cast<double>(uStart) * 65536.0));
    int64_t fdu = static_cast<int64_t>(static_cast<double>(du) * 65536.0);
    int64_t fv = static_cast<int64_t>(std::floor(static_cast<double>(vStart) * 65536.0));
    int64_t fdv = static_cast<int64_t>(static_cast<double>(dv) * 65536.0);
    // Columns whose texel index lies inside the texture need no clamping per pixel.
    static thread_local std::vector<int> cols;
    cols.resize(static_cast<size_t>(px1 - px0));
    {
        int64_t fu = fu0;
        for (int x = px0; x < px1; ++x, fu += fdu) {
            int tx = static_cast<int>(fu >> 16);
            cols[static_cast<size_t>(x - px0)] = tx < 0 ? 0 : (tx >= tw ? tw - 1 : tx);
        }
    }
    const int* __restrict cx = cols.data();
    const int n = px1 - px0;
    int ty0 = std::clamp(static_cast<int>(fv >> 16), 0, th - 1);
    int ty1 = std::clamp(static_cast<int>((fv + fdv * (py1 - py0 - 1)) >> 16), 0, th - 1);
    // Stretched flat regions (the middle of a nine-sliced panel, a plain backdrop) sample one
    // texel colour everywhere: draw them as a constant span, which the compiler vectorises.
    {
        int txa = std::min(cx[0], cx[n - 1]), txb = std::max(cx[0], cx[n - 1]);
        int tya = std::min(ty0, ty1), tyb = std::max(ty0, ty1);
        uint32_t first = tex[static_cast<size_t>(tya) * tw + txa];
        bool uniform = (txb - txa + 1) * (tyb - tya + 1) <= 4096;
        for (int ty = tya; uniform && ty <= tyb; ++ty) {
            const uint32_t* r = tex + static_cast<size_t>(ty) * tw;
            for (int tx = txa; tx <= txb; ++tx)
                if (r[tx] != first) {
                    uniform = false;
                    break;
                }
        }
        if (uniform) {
            uint32_t p = mode == kPlain ? first : mode == kFade ? Scale4(first, ma) : Tint(first, mr, mg, mb, ma);
            FillSpan(px0, px1, py0, py1, p);
            return;
        }
    }
    if (_fast && mode == kPlain && opaque) {
        // An opaque picture replaces what lies under it: rows are copies of texels, and a row that
        // samples the same texture row as the one above it (a stretched picture) is a copy of it.
        // One that covers the whole frame makes a pending clear needless.
        if (_pendingClear && px0 == 0 && py0 == 0 && px1 == _w && py1 == _h) _pendingClear = false;
        FlushClear();
        // A picture drawn at twice its size samples each texel for two columns in a row: from
        // column `pairs` on, the columns 2j and 2j + 1 take texel cx[pairs] + j.
        int pairs = -1;
        for (int q = 0; q < 2 && pairs < 0 && n >= 8; ++q) {
            bool all = true;
            for (int i = q; i < n && all; ++i) all = cx[i] == cx[q] + (i - q) / 2;
            if (all) pairs = q;
        }
        int last = -1;
        for (int y = py0; y < py1; ++y, fv += fdv) {
            int ty = std::clamp(static_cast<int>(fv >> 16), 0, th - 1);
            uint32_t* __restrict d = row(y) + px0;
            if (ty == last) {
                std::memcpy(d, row(y - 1) + px0, static_cast<size_t>(n) * 4);
                continue;
            }
            const uint32_t* __restrict trow = tex + static_cast<size_t>(ty) * tw;
            int i = 0;
#if defined(__SSE2__)
            if (pairs >= 0) {
                for (; i < pairs; ++i) d[i] = trow[cx[i]];
                const uint32_t* src = trow + cx[pairs];
                for (; i + 4 <= n; i += 4, src += 2) {
                    const __m128i two = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(src));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_unpacklo_epi32(two, two));
                }
            }
#endif
            for (; i < n; ++i) d[i] = trow[cx[i]];
            last = ty;
        }
        return;
    }
    FlushClear();
    if (_fast) {
        Modulation m;
        m.plain = mode == kPlain;
        m.mr = mr;
        m.mg = mg;
        m.mb = mb;
        m.ma = ma;
        // Columns run one way across the texture, so the pixels that sample one run of
        // non-transparent texels are one stretch of columns; the rest blend nothing.
        // With the columns' texel indices ordered, a table of the first column of each texel
        // index the draw samples (made when a row first asks for it) gives a run's columns at once.
        const bool forward = cx[0] <= cx[n - 1];
        const int tlo = std::min(cx[0], cx[n - 1]), thi = std::max(cx[0], cx[n - 1]);
        static thread_local std::vector<int> starts;
        bool haveStarts = false;
        // The first column whose texel is t or later (forward), or t or earlier (backward).
        auto from = [&](int t) {
            if (forward) return t <= tlo ? 0 : t > thi ? n : starts[static_cast<size_t>(t - tlo)];
            return t >= thi ? 0 : t < tlo ? n : starts[static_cast<size_t>(t - tlo)];
        };
        auto columns = [&](int t0, int t1, int& first, int& last) {
            if (!haveStarts) {
                starts.resize(static_cast<size_t>(thi - tlo) + 1);
                int i = 0;
                if (forward)
                    for (int t = tlo; t <= thi; ++t) {
                        while (i < n && cx[i] < t) ++i;
                        starts[static_cast<size_t>(t - tlo)] = i;
                    }
                else
                    for (int t = thi; t >= tlo; --t) {
                        while (i < n && cx[i] > t) ++i;
                        starts[static_cast<size_t>(t - tlo)] = i;
                    }
                haveStarts = true;
            }
            first = forward ? from(t0) : from(t1);
            last = (forward ? from(t1 + 1) : from(t0 - 1)) - 1;
        };
        for (int y = py0; y < py1; ++y, fv += fdv) {
            int ty = std::clamp(static_cast<int>(fv >> 16), 0, th - 1);
            const uint32_t* __restrict trow = tex + static_cast<size_t>(ty) * tw;
            uint32_t* d = row(y);
            auto blend = [&](int a, int b) {
                const int* c = cx + (a - px0);
                BlendSpan(d + a, b - a + 1, m, [trow, c](int i) { return trow[c[i]]; });
            };
            const uint32_t r0 = prep.rowRuns[static_cast<size_t>(ty)], r1 = prep.rowRuns[static_cast<size_t>(ty) + 1];
            if (r1 - r0 > 16) {
                VisibleRuns(y, px0, px1 - 1, blend);
                continue;
            }
            for (uint32_t k = r0; k < r1; ++k) {
                int first, last;
                columns(prep.runs[k].first, prep.runs[k].last, first, last);
                if (first <= last) VisibleRuns(y, px0 + first, px0 + last, blend);
            }
        }
        return;
    }
    for (int y = py0; y < py1; ++y, fv += fdv) {
        int ty = std::clamp(static_cast<int>(fv >> 16), 0, th - 1);
        const uint32_t* __restrict trow = tex + static_cast<size_t>(ty) * tw;
        uint32_t* __restrict d = row(y) + px0;
        switch (mode) {
            case kPlain:
                for (int i = 0; i < n; ++i) Over(d[i], trow[cx[i]]);
                break;
            case kFade:
                for (int i = 0; i < n; ++i) Over(d[i], Scale4(trow[cx[i]], ma));
                break;
            case kTint:
                for (int i = 0; i < n; ++i) Over(d[i], Tint(trow[cx[i]], mr, mg, mb, ma));
                break;
        }
    }
}

// Plain loops over 32-bit pixels: let the compiler use vector instructions for them.
[[gnu::optimize("tree-vectorize")]] void SoftRaster::FillSpan(int px0, int px1, int py0, int py1, uint32_t p) {
    uint32_t a = p >> 24;
    if (a == 0) return;
    if (_pendingClear && a == 255 && px0 == 0 && py0 == 0 && px1 == _w && py1 == _h) _pendingClear = false;
    FlushClear();
    if (a == 255) {
        for (int y = py0; y < py1; ++y) std::fill(row(y) + px0, row(y) + px1, p);
        return;
    }
    uint32_t k = 256 - (a + (a >> 7));
    if (_fast) {
        for (int y = py0; y < py1; ++y) BlendSpan(row(y) + px0, px1 - px0, Modulation{}, [p](int) { return p; });
        return;
    }
    for (int y = py0; y < py1; ++y) {
        uint32_t* __restrict d = row(y);
        for (int x = px0; x < px1; ++x) d[x] = p + Scale4(d[x], k);
    }
}

namespace {

// One triangle's edges, bounds and texture steps. A pixel centre exactly on an edge belongs to
// the triangle on its right, so two triangles sharing an edge never both draw it.
struct TriangleSetup {
    const RenderVertex *v0, *v1, *v2;
    float A0, B0, C0, A1, B1, C1, A2, B2, C2;
    float R0 = 0, R1 = 0, R2 = 0;  // 1 / A (0 for a level edge); an edge shared by two triangles
                                   // has the same A, B, C negated in the other, so both place it alike
    float uScale = 0, vScale = 0;
    int32_t fdu = 0, fdv = 0;
    int minx, maxx, miny, maxy;
    float left = 0, right = 0;  // minx and maxx as floats
    // The edges as Span walks them: `lefts` bounding on the left, `rights` on the right, then level.
    float edgeB[3] = {}, edgeC[3] = {}, edgeR[3] = {};
    int lefts = 0, rights = 0;

    // False for a triangle of no area or outside the clip [cx0, cx1) x [cy0, cy1).
    bool Init(const RenderVertex& a, const RenderVertex& b, const RenderVertex& c, int cx0, int cy0, int cx1, int cy1) {
        float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::fabs(area) < 1e-6f) return false;
        v0 = &a;
        v1 = &b;
        v2 = &c;
        if (area < 0) std::swap(v1, v2);
        minx = std::max(cx0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
        maxx = std::min(cx1 - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
        miny = std::max(cy0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
        maxy = std::min(cy1 - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
        if (minx > maxx || miny > maxy) return false;
        auto setup = [](const RenderVertex* p, const RenderVertex* q, float& A, float& B, float& C) {
            A = p->y - q->y;
            B = q->x - p->x;
            C = p->x * q->y - p->y * q->x;
        };
        setup(v1, v2, A0, B0, C0);
        setup(v2, v0, A1, B1, C1);
        setup(v0, v1, A2, B2, C2);
        // Orientation: with y down and positive `area` computed above, inside means all edges <= 0
        // in this form; flip the signs so that inside is positive.
        float s = (A0 * v0->x + B0 * v0->y + C0) > 0 ? 1.0f : -1.0f;
        A0 *= s;
        B0 *= s;
        C0 *= s;
        A1 *= s;
        B1 *= s;
        C1 *= s;
        A2 *= s;
        B2 *= s;
        C2 *= s;
        R0 = A0 != 0 ? 1.0f / A0 : 0.0f;
        R1 = A1 != 0 ? 1.0f / A1 : 0.0f;
        R2 = A2 != 0 ? 1.0f / A2 : 0.0f;
        // The edges that bound a row on the left (A > 0), then those on the right, then the level
        // ones, which leave a row out or not.
        const float ea[3] = {A0, A1, A2}, eb[3] = {B0, B1, B2}, ec[3] = {C0, C1, C2}, er[3] = {R0, R1, R2};
        int n = 0;
        auto put = [&](int e) {
            edgeB[n] = eb[e];
            edgeC[n] = ec[e];
            edgeR[n] = er[e];
            ++n;
        };
        for (int e = 0; e < 3; ++e)
            if (ea[e] > 0) put(e);
        lefts = n;
        for (int e = 0; e < 3; ++e)
            if (ea[e] < 0) put(e);
        rights = n - lefts;
        for (int e = 0; e < 3; ++e)
            if (!(ea[e] > 0) && !(ea[e] < 0)) put(e);
        left = static_cast<float>(minx);
        right = static_cast<float>(maxx);
        return true;
    }
    // Texture steps for a texture of tw x th texels (none: 0 x 0).
    void SetTexture(int tw, int th) {
        float inv = 1.0f / (A0 * v0->x + B0 * v0->y + C0);
        uScale = inv * tw;
        vScale = inv * th;
        const float duDx = (v0->u * A0 + v1->u * A1 + v2->u * A2) * uScale;
        const float dvDx = (v0->v * A0 + v1->v * A1 + v2->v * A2) * vScale;
        fdu = static_cast<int32_t>(duDx * 65536.0f);
        fdv = static_cast<int32_t>(dvDx * 65536.0f);
    }
    // The pixels [sx0, sx1] of row y inside the triangle; false when there are none. Each edge's
    // crossing of the row is first held to within a pixel beyond the bounds (farther out it
    // decides nothing more, and a NaN, which decides nothing, lands beyond the bound it would
    // move), so its ceiling needs no range check.
    bool Span(int y, int& sx0, int& sx1) const {
        const float py = y + 0.5f;
        float xl = left, xr = right;
        const float lo = left - 1, hi = right + 1;
        int e = 0;
        for (; e < lefts; ++e) {
            const float k = edgeB[e] * py + edgeC[e];
            float x = -k * edgeR[e] - 0.5f;
            x = x > lo ? x : lo;
            x = x < hi ? x : hi;
            xl = std::max(xl, CeilNear(x));
        }
        for (; e < lefts + rights; ++e) {
            const float k = edgeB[e] * py + edgeC[e];
            float x = -k * edgeR[e] - 0.5f;
            x = x < hi ? x : hi;
            x = x > lo ? x : lo;
            xr = std::min(xr, CeilNear(x) - 1);
        }
        for (; e < 3; ++e)
            if (edgeB[e] * py + edgeC[e] < 0) return false;
        if (xl > xr) return false;
        sx0 = static_cast<int>(xl);
        sx1 = static_cast<int>(xr);
        return true;
    }
    // 16.16 fixed-point texture coordinates at pixel sx0 of row y.
    void Start(int sx0, int y, int32_t& fu, int32_t& fv) const {
        float py = y + 0.5f;
        float cxp = sx0 + 0.5f;
        float w0 = A0 * cxp + B0 * py + C0, w1 = A1 * cxp + B1 * py + C1, w2 = A2 * cxp + B2 * py + C2;
        float u = (v0->u * w0 + v1->u * w1 + v2->u * w2) * uScale;
        float v = (v0->v * w0 + v1->v * w1 + v2->v * w2) * vScale;
        fu = static_cast<int32_t>(u * 65536.0f);
        fv = static_cast<int32_t>(v * 65536.0f);
    }
};

// Blends n pixels from d on, whose texture coordinates start at (u0, v0) and step (fdu, fdv);
// the pixels whose texel lies inside the picture on both axes need no clamping.
inline void BlendTexturedRun(uint32_t* d, int n, int32_t u0, int32_t v0, int32_t fdu, int32_t fdv, const uint32_t* tex,
                             int tw, int32_t maxU, int32_t maxV, const Modulation& mod) {
    auto clamped = [=](int i) {
        int32_t cu = u0 + fdu * i, cv = v0 + fdv * i;
        cu = cu < 0 ? 0 : (cu > maxU ? maxU : cu);
        cv = cv < 0 ? 0 : (cv > maxV ? maxV : cv);
        return tex[static_cast<size_t>(cv >> 16) * tw + (cu >> 16)];
    };
    int lo = 0, hi = n - 1;
    // The coordinates are linear along the run: with both ends inside, all of it is.
    const int64_t u1 = u0 + static_cast<int64_t>(fdu) * hi, v1 = v0 + static_cast<int64_t>(fdv) * hi;
    if (!(u0 >= 0 && u0 <= maxU && v0 >= 0 && v0 <= maxV && u1 >= 0 && u1 <= maxU && v1 >= 0 && v1 <= maxV)) {
        InsideRange(u0, fdu, maxU, lo, hi);
        InsideRange(v0, fdv, maxV, lo, hi);
    }
    if (lo > hi) {
        BlendSpan(d, n, mod, clamped);
        return;
    }
    if (lo > 0) BlendSpan(d, lo, mod, clamped);
    int32_t cu = u0 + fdu * lo, cv = v0 + fdv * lo;
    int i = lo;
#if defined(__SSE2__)
    // Four texel indices at a time: the whole texel columns in the low halves of the lanes and
    // the rows in the high ones, multiplied and added as pairs of 16-bit numbers (both are
    // under 32768 inside the picture).
    if (tw < 32768 && maxV < (32767 << 16) && hi - lo >= 3) {
        const Simd simd(mod);
        __m128i u = _mm_setr_epi32(cu, cu + fdu, cu + 2 * fdu, cu + 3 * fdu);
        __m128i v = _mm_setr_epi32(cv, cv + fdv, cv + 2 * fdv, cv + 3 * fdv);
        const __m128i du = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(fdu) * 4u));
        const __m128i dv = _mm_set1_epi32(static_cast<int32_t>(static_cast<uint32_t>(fdv) * 4u));
        const __m128i rows = _mm_set1_epi32(static_cast<int>(0xffff0000u));
        const __m128i weights = _mm_set1_epi32((tw << 16) | 1);
        alignas(16) int32_t at[4];
        for (; i + 4 <= hi + 1; i += 4) {
            const __m128i index = _mm_madd_epi16(_mm_or_si128(_mm_srli_epi32(u, 16), _mm_and_si128(v, rows)), weights);
            _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
            simd.Over(d + i, simd.Modulate(_mm_setr_epi32(static_cast<int>(tex[at[0]]), static_cast<int>(tex[at[1]]),
                                                          static_cast<int>(tex[at[2]]), static_cast<int>(tex[at[3]]))));
            u = _mm_add_epi32(u, du);
            v = _mm_add_epi32(v, dv);
        }
        cu = static_cast<int32_t>(static_cast<uint32_t>(cu) +
                                  static_cast<uint32_t>(fdu) * static_cast<uint32_t>(i - lo));
        cv = static_cast<int32_t>(static_cast<uint32_t>(cv) +
                                  static_cast<uint32_t>(fdv) * static_cast<uint32_t>(i - lo));
    }
#endif
    // The rest: step the coordinates along.
    BlendSpan(d + i, hi - i + 1, mod, [&](int) {
        const uint32_t texel = tex[static_cast<size_t>(cv >> 16) * tw + (cu >> 16)];
        cu += fdu;
        cv += fdv;
        return texel;
    });
    if (hi < n - 1) BlendSpan(d + hi + 1, n - 1 - hi, mod, [=](int i) { return clamped(hi + 1 + i); });
}

// What one draw's triangles share: the picture (none: a flat colour) and its modulation.
struct Ink {
    const uint32_t* tex = nullptr;
    int tw = 0;
    int32_t maxU = 0, maxV = 0;
    Modulation mod;
    uint32_t flat = 0;
};

// Draws the visible pieces of one triangle's span of a row: the texture start is worked out
// once, when the row shows a pixel at all.
struct SpanPainter {
    const TriangleSetup* s = nullptr;
    const Ink* ink = nullptr;
    uint32_t* d = nullptr;
    int y = 0, sx0 = 0;
    bool started = false;
    int32_t fu = 0, fv = 0;
    void operator()(int a, int b) {
        if (!ink->tex) {
            BlendSpan(d + a, b - a + 1, Modulation{}, [f = ink->flat](int) { return f; });
            return;
        }
        if (!started) {
            s->Start(sx0, y, fu, fv);
            started = true;
        }
        BlendTexturedRun(d + a, b - a + 1, fu + s->fdu * (a - sx0), fv + s->fdv * (a - sx0), s->fdu, s->fdv, ink->tex,
                         ink->tw, ink->maxU, ink->maxV, ink->mod);
    }
};

}  // namespace

void SoftRaster::DrawTriangle(const Texture* t, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c) {
    TriangleSetup s;
    if (!s.Init(a, b, c, _cx0, _cy0, _cx1, _cy1)) return;
    uint32_t ca = C8(a.a), cr = C8(a.r), cg = C8(a.g), cb = C8(a.b);
    if (ca == 0) return;
    FlushClear();
    uint32_t mr = cr + (cr >> 7), mg = cg + (cg >> 7), mb = cb + (cb >> 7), ma = ca + (ca >> 7);
    bool plain = mr == 256 && mg == 256 && mb == 256 && ma == 256;
    Modulation mod;
    mod.plain = plain;
    mod.mr = mr;
    mod.mg = mg;
    mod.mb = mb;
    mod.ma = ma;
    uint32_t flat = Premultiplied(cr, cg, cb, ca);
    const uint32_t* tex = t && t->width() > 0 && t->height() > 0 ? Prepared(t).words.data() : nullptr;
    const int tw = tex ? t->width() : 0, th = tex ? t->height() : 0;
    s.SetTexture(tw, th);
    const int32_t maxU = (tw - 1) << 16, maxV = (th - 1) << 16;
    const Ink ink{tex, tw, maxU, maxV, mod, flat};
    for (int y = s.miny; y <= s.maxy; ++y) {
        uint32_t* __restrict d = row(y);
        int sx0, sx1;
        if (!s.Span(y, sx0, sx1)) continue;
        if (_fast) {
            VisibleRuns(y, sx0, sx1, SpanPainter{&s, &ink, d, y, sx0});
            continue;
        }
        if (!tex) {
            for (int x = sx0; x <= sx1; ++x) Over(d[x], flat);
            continue;
        }
        int32_t fu, fv;
        s.Start(sx0, y, fu, fv);
        for (int x = sx0; x <= sx1; ++x, fu += s.fdu, fv += s.fdv) {
            int32_t cu = fu < 0 ? 0 : (fu > maxU ? maxU : fu);
            int32_t cv = fv < 0 ? 0 : (fv > maxV ? maxV : fv);
            uint32_t p = tex[static_cast<size_t>(cv >> 16) * tw + (cu >> 16)];
            if (!plain) p = Tint(p, mr, mg, mb, ma);
            Over(d[x], p);
        }
    }
}

void SoftRaster::DrawQuad(const Texture* t, const RenderVertex& a, const RenderVertex& b, const RenderVertex& c,
                          const RenderVertex& d) {
    const RenderVertex* rim[3] = {&b, &c, &d};
    DrawFan(t, a, rim, 3);
}

void SoftRaster::DrawFan(const Texture* t, const RenderVertex& centre, const RenderVertex* const* rim, int count) {
    const int n = count - 1;  // triangles
    if (n <= 0) return;
    const int first = _triangle;
    if (!_fast || n > kFanMost) {
        for (int k = 0; k < n; ++k) {
            _triangle = first + k;
            DrawTriangle(t, centre, *rim[k], *rim[k + 1]);
        }
        _triangle = first;
        return;
    }
    TriangleSetup s[kFanMost];
    bool has[kFanMost];
    bool any = false;
    for (int k = 0; k < n; ++k) any |= has[k] = s[k].Init(centre, *rim[k], *rim[k + 1], _cx0, _cy0, _cx1, _cy1);
    if (!any) return;
    uint32_t ca = C8(centre.a), cr = C8(centre.r), cg = C8(centre.g), cb = C8(centre.b);
    if (ca == 0) return;
    FlushClear();
    uint32_t mr = cr + (cr >> 7), mg = cg + (cg >> 7), mb = cb + (cb >> 7), ma = ca + (ca >> 7);
    Modulation mod;
    mod.plain = mr == 256 && mg == 256 && mb == 256 && ma == 256;
    mod.mr = mr;
    mod.mg = mg;
    mod.mb = mb;
    mod.ma = ma;
    uint32_t flat = Premultiplied(cr, cg, cb, ca);
    const uint32_t* tex = t && t->width() > 0 && t->height() > 0 ? Prepared(t).words.data() : nullptr;
    const int tw = tex ? t->width() : 0, th = tex ? t->height() : 0;
    const Ink ink{tex, tw, (tw - 1) << 16, (th - 1) << 16, mod, flat};
    int miny = _cy1, maxy = _cy0 - 1;
    for (int k = 0; k < n; ++k)
        if (has[k]) {
            s[k].SetTexture(tw, th);
            miny = std::min(miny, s[k].miny);
            maxy = std::max(maxy, s[k].maxy);
        }
    // The triangles' runs of a row are walked past the occluders together, unless an occluder is
    // announced for one of the later triangles itself (it hides what comes before it).
    bool together = true;
    if (_occActive)
        for (int k = 1; k < n && together; ++k) {
            const size_t named = static_cast<size_t>(first + k);
            together = named >= _occNamed.size() || !_occNamed[named];
        }
    struct Piece {
        int x0, x1, k;
    };
    auto painter = [&](const Piece& p, uint32_t* d, int y) { return SpanPainter{&s[p.k], &ink, d, y, p.x0}; };
    // Any fan's row: its triangles' runs, in order from the left.
    Piece pieces[kFanMost];
    SpanPainter paint[kFanMost];
    auto drawRow = [&](int y) {
        uint32_t* d = row(y);
        int m = 0;
        for (int k = 0; k < n; ++k) {
            int x0, x1;
            if (!has[k] || y < s[k].miny || y > s[k].maxy || !s[k].Span(y, x0, x1)) continue;
            int j = m++;
            for (; j > 0 && pieces[j - 1].x0 > x0; --j) pieces[j] = pieces[j - 1];
            pieces[j] = Piece{x0, x1, k};
        }
        if (m == 0) return;
        bool apart = !together;
        for (int i = 1; i < m && !apart; ++i) apart = pieces[i].x0 <= pieces[i - 1].x1;
        if (apart) {
            // Overlapping (a fan that folds over itself): each triangle on its own, in order.
            for (int k = 0; k < n; ++k)
                for (int i = 0; i < m; ++i)
                    if (pieces[i].k == k) {
                        _triangle = first + k;
                        VisibleRuns(y, pieces[i].x0, pieces[i].x1, painter(pieces[i], d, y));
                    }
            _triangle = first;
            return;
        }
        // Each stretch of touching runs in one go, split where the triangles meet.
        for (int i = 0; i < m; ++i) paint[i] = painter(pieces[i], d, y);
        for (int i = 0; i < m;) {
            int e = i;
            while (e + 1 < m && pieces[e + 1].x0 == pieces[e].x1 + 1) ++e;
            VisibleRuns(y, pieces[i].x0, pieces[e].x1, [&](int p, int q) {
                for (int j = i; j <= e; ++j) {
                    if (pieces[j].x1 < p) continue;
                    if (pieces[j].x0 > q) break;
                    paint[j](std::max(p, pieces[j].x0), std::min(q, pieces[j].x1));
                }
            });
            i = e + 1;
        }
    };
    if (n != 2 || !together) {
        for (int y = miny; y <= maxy; ++y) drawRow(y);
        return;
    }
    // A quad (a turned card, its shadow): the two triangles' runs of a row touch where the
    // diagonal crosses it, or one of them is empty; anything else takes the general row.
    for (int y = miny; y <= maxy; ++y) {
        Piece p[2];
        int m = 0;
        for (int k = 0; k < 2; ++k) {
            int x0, x1;
            if (has[k] && y >= s[k].miny && y <= s[k].maxy && s[k].Span(y, x0, x1)) p[m++] = Piece{x0, x1, k};
        }
        if (m == 0) continue;
        uint32_t* d = row(y);
        if (m == 1) {
            VisibleRuns(y, p[0].x0, p[0].x1, painter(p[0], d, y));
            continue;
        }
        if (p[1].x0 < p[0].x0) std::swap(p[0], p[1]);
        if (p[1].x0 != p[0].x1 + 1) {
            drawRow(y);
            continue;
        }
        SpanPainter left = painter(p[0], d, y), right = painter(p[1], d, y);
        const int split = p[1].x0;
        VisibleRuns(y, p[0].x0, p[1].x1, [&](int a, int b) {
            if (a < split) left(a, std::min(b, split - 1));
            if (b >= split) right(std::max(a, split), b);
        });
    }
}

}  // namespace engine
