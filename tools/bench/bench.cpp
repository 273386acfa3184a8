// vexlo-bench: our two rasterisers beside the libraries a user would pick instead, each drawing
// the same segments into a 256x192 16-bit framebuffer, and beside the limit: a loop that makes
// only the same stores at the same addresses, with no line arithmetic.
#include "lines/rasterisers.h"
#include <SDL.h>
#include <SDL2_gfxPrimitives.h>
#include <agg_pixfmt_rgb_packed.h>
#include <agg_rasterizer_outline_aa.h>
#include <agg_renderer_base.h>
#include <agg_renderer_outline_aa.h>
#include <agg_renderer_primitives.h>
#include <agg_rendering_buffer.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cairo.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = SCREEN_WIDTH, kHeight = SCREEN_HEIGHT;

struct Segment {
    const char* name;
    int x0, x1, y0, y1;
};

// The demo segment first; then the other shapes; the last one crosses 60,000 columns, 256 of
// them on screen.
const Segment kSegments[] = {{"demo", 5, 200, 5, 160},
                             {"shallow", 0, SCREEN_WIDTH - 1, 3, 40},
                             {"steep", 10, 60, 0, SCREEN_HEIGHT - 1},
                             {"reversed", 200, 5, 160, 5},
                             {"long_clipped", -30000, 30000, -40, 230}};

alignas(64) uint16_t framebuffer[SCREEN_PIXELS];

// Where a store-only loop reads its offsets from: one of 32 places, 128 bytes apart in the page.
// A load that shares its low twelve address bits with a store in flight waits for it, so where
// the list lies decides how fast the same loop runs (by up to 2x); the interleaved batches take
// each place in turn, and the fastest batch is the limit.
constexpr int kPlaces = 32;
alignas(4096) uint32_t offsetStore[kPlaces][4096 / 4 + SCREEN_PIXELS];

const uint32_t* placeOffsets(const std::vector<uint32_t>& offsets, int place) {
    uint32_t* at = offsetStore[place] + place * (4096 / 4 / kPlaces);
    std::copy(offsets.begin(), offsets.end(), at);
    return at;
}

const Segment& segmentOf(const benchmark::State& state) {
    return kSegments[state.range(0)];
}

void nameCases(benchmark::internal::Benchmark* b) {
    for (int i = 0; i < int(std::size(kSegments)); ++i)
        b->Arg(i);
}

void label(benchmark::State& state) {
    state.SetLabel(segmentOf(state).name);
}

void draw(const RasteriserRow& r, const Segment& s) {
    r.draw(s.x0, s.x1, s.y0, s.y1, kWhite, framebuffer);
}

void ours(benchmark::State& state, const RasteriserRow& r) {
    const Segment s = segmentOf(state);
    for (auto _ : state) {
        draw(r, s);
        benchmark::ClobberMemory();
    }
    label(state);
}

// The same stores as a drawing, at the offsets it made them, and nothing else.
inline void storeOnly(const uint32_t* offsets, size_t count) {
    for (size_t i = 0; i < count; ++i)
        framebuffer[offsets[i]] = kWhite;
    benchmark::ClobberMemory();
}

// The stores a drawing makes, found by drawing it onto a marked framebuffer, put in the order the
// rasterisers make them: along the major axis from the start point, the upper pixel of a pair
// first.
std::vector<uint32_t> storesOf(const RasteriserRow& r, const Segment& s) {
    static uint16_t marked[SCREEN_PIXELS];
    std::memcpy(marked, framebuffer, sizeof marked);
    std::fill(std::begin(framebuffer), std::end(framebuffer), 0x8000);
    draw(r, s);
    std::vector<uint32_t> offsets;
    for (uint32_t i = 0; i < uint32_t(SCREEN_PIXELS); ++i)
        if (framebuffer[i] != 0x8000)
            offsets.push_back(i);
    std::memcpy(framebuffer, marked, sizeof marked);
    const bool steep = std::abs(long(s.y1) - s.y0) > std::abs(long(s.x1) - s.x0);
    const long u0 = steep ? s.y0 : s.x0;
    const long uSign = (steep ? s.y1 - s.y0 : s.x1 - s.x0) < 0 ? -1 : 1;
    auto walkOrder = [&](uint32_t at) {
        const long x = at % kWidth, y = at / kWidth;
        return std::pair{((steep ? y : x) - u0) * uSign, steep ? x : y};
    };
    std::sort(offsets.begin(), offsets.end(),
              [&](uint32_t a, uint32_t b) { return walkOrder(a) < walkOrder(b); });
    return offsets;
}

void BM_clear(benchmark::State& state) {
    for (auto _ : state) {
        std::memset(framebuffer, 0, sizeof framebuffer);
        benchmark::ClobberMemory();
    }
}

// The peers, each a drawer of one segment by its own library into the framebuffer, made ready
// once: the same drawer for Google Benchmark's runs and for the interleaved batches.

// SDL2_gfx on SDL's software renderer over an RGB565 surface of the framebuffer.
struct SdlTarget {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(framebuffer, kWidth, kHeight, 16,
                                                              kWidth * 2, SDL_PIXELFORMAT_RGB565);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
    SdlTarget() = default;
    SdlTarget(const SdlTarget&) = delete;
    SdlTarget& operator=(const SdlTarget&) = delete;
    ~SdlTarget() {
        SDL_DestroyRenderer(renderer);
        SDL_FreeSurface(surface);
    }
};

struct SdlPlain : SdlTarget {
    void operator()(const Segment& s) {
        lineRGBA(renderer, Sint16(std::clamp(s.x0, -32768, 32767)), Sint16(s.y0),
                 Sint16(std::clamp(s.x1, -32768, 32767)), Sint16(s.y1), 255, 255, 255, 255);
    }
};

struct SdlAa : SdlTarget {
    void operator()(const Segment& s) {
        aalineRGBA(renderer, Sint16(s.x0), Sint16(s.y0), Sint16(s.x1), Sint16(s.y1), 255, 255, 255,
                   255);
    }
};

template <cairo_antialias_t antialias>
struct CairoLine {
    cairo_surface_t* surface =
        cairo_image_surface_create_for_data(reinterpret_cast<unsigned char*>(framebuffer),
                                            CAIRO_FORMAT_RGB16_565, kWidth, kHeight, kWidth * 2);
    cairo_t* cr = cairo_create(surface);
    CairoLine() {
        cairo_set_antialias(cr, antialias);
        cairo_set_line_width(cr, 1.0);
        cairo_set_source_rgb(cr, 1, 1, 1);
    }
    CairoLine(const CairoLine&) = delete;
    CairoLine& operator=(const CairoLine&) = delete;
    ~CairoLine() {
        cairo_destroy(cr);
        cairo_surface_destroy(surface);
    }
    void operator()(const Segment& s) {
        // Pixel centres, as the rasterisers place them.
        cairo_move_to(cr, s.x0 + 0.5, s.y0 + 0.5);
        cairo_line_to(cr, s.x1 + 0.5, s.y1 + 0.5);
        cairo_stroke(cr);
    }
};

struct AggTarget {
    agg::rendering_buffer buffer{reinterpret_cast<agg::int8u*>(framebuffer), kWidth, kHeight,
                                 kWidth * 2};
    agg::pixfmt_rgb565 pixels{buffer};
    agg::renderer_base<agg::pixfmt_rgb565> base{pixels};
};

struct AggPlain : AggTarget {
    agg::renderer_primitives<agg::renderer_base<agg::pixfmt_rgb565>> primitives{base};
    AggPlain() { primitives.line_color(agg::rgba8(255, 255, 255)); }
    void operator()(const Segment& s) {
        primitives.line(primitives.coord(s.x0), primitives.coord(s.y0), primitives.coord(s.x1),
                        primitives.coord(s.y1), true);
    }
};

struct AggAa : AggTarget {
    agg::line_profile_aa profile{1.0, agg::gamma_none()};
    agg::renderer_outline_aa<agg::renderer_base<agg::pixfmt_rgb565>> renderer{base, profile};
    agg::rasterizer_outline_aa<decltype(renderer)> rasterizer{renderer};
    AggAa() { renderer.color(agg::rgba8(255, 255, 255)); }
    void operator()(const Segment& s) {
        rasterizer.move_to_d(s.x0 + 0.5, s.y0 + 0.5);
        rasterizer.line_to_d(s.x1 + 0.5, s.y1 + 0.5);
        rasterizer.render(false);
    }
};

template <typename Drawer>
void peer(benchmark::State& state) {
    Drawer draw;
    const Segment s = segmentOf(state);
    for (auto _ : state) {
        draw(s);
        benchmark::ClobberMemory();
    }
    label(state);
}

// A drawer behind one call, for the interleaved batches.
struct Contender {
    virtual ~Contender() = default;
    virtual void draw(const Segment& s) = 0;
};
template <typename Drawer>
struct DrawerContender : Contender {
    Drawer drawer;
    void draw(const Segment& s) override { drawer(s); }
};
template <typename Drawer>
std::unique_ptr<Contender> contender() {
    return std::make_unique<DrawerContender<Drawer>>();
}

// Each peer, of the rasteriser whose id in the list it shares (plain, aa): in Google Benchmark's
// runs as BM_<name>_<kind>, and in the interleaved batches.
struct Peer {
    const char* name;
    const char* kind;
    void (*benchmark)(benchmark::State&);
    std::unique_ptr<Contender> (*make)();
};
const Peer kPeers[] = {
    {"sdl2gfx", "plain", peer<SdlPlain>, contender<SdlPlain>},
    {"cairo", "plain", peer<CairoLine<CAIRO_ANTIALIAS_NONE>>,
     contender<CairoLine<CAIRO_ANTIALIAS_NONE>>},
    {"agg", "plain", peer<AggPlain>, contender<AggPlain>},
    {"sdl2gfx", "aa", peer<SdlAa>, contender<SdlAa>},
    {"cairo", "aa", peer<CairoLine<CAIRO_ANTIALIAS_DEFAULT>>,
     contender<CairoLine<CAIRO_ANTIALIAS_DEFAULT>>},
    {"agg", "aa", peer<AggAa>, contender<AggAa>},
};

} // namespace

BENCHMARK(BM_clear);

namespace {

// Our rasterisers against their store-only loops and their peers by the interleaved minimum:
// many short batches of each, taken in turn so that all meet the same noise, and the fastest
// batch of each kept, since noise only ever adds time. A single median is not enough here: code
// alignment alone moves a loop of stores by up to 1.8x between builds. A batch is of about the
// same time for each (a peer's slowest line takes milliseconds): 32 of ours, as many of the
// others as that time holds, at least one; and the rounds stop at kRounds or kBudget a segment.
void interleaved() {
    using Clock = std::chrono::steady_clock;
    using Ns = std::chrono::duration<double, std::nano>;
    constexpr int kBatch = 32, kRounds = 4000;
    constexpr double kBudgetNs = 0.5e9;
    std::printf("each rasteriser against its store-only loop and its peers, fastest of at most %d "
                "interleaved batches of each (32 lines of ours); ns per line; below 1 ours is "
                "faster\n",
                kRounds);
    for (const RasteriserRow& r : kRasterisers) {
        std::vector<const Peer*> peers;
        std::vector<std::unique_ptr<Contender>> drawers;
        for (const Peer& p : kPeers)
            if (std::string(p.kind) == r.id) {
                peers.push_back(&p);
                drawers.push_back(p.make());
            }
        std::printf("\n%s\n%-13s %8s %8s %10s", r.function, "segment", "ours", "limit",
                    "ours/limit");
        for (const Peer* p : peers)
            std::printf(" %10s %12s", p->name, ("ours/" + std::string(p->name)).c_str());
        std::printf("\n");
        for (const Segment& s : kSegments) {
            const std::vector<uint32_t> list = storesOf(r, s);
            const uint32_t* places[kPlaces];
            for (int p = 0; p < kPlaces; ++p)
                places[p] = placeOffsets(list, p);
            const size_t count = list.size();
            // A batch of each peer as long as 32 of ours, from one timed line of each.
            Clock::time_point t0 = Clock::now();
            for (int k = 0; k < kBatch; ++k)
                draw(r, s);
            const double batchNs = Ns(Clock::now() - t0).count();
            std::vector<int> sizes;
            for (const std::unique_ptr<Contender>& d : drawers) {
                t0 = Clock::now();
                d->draw(s);
                const double one = Ns(Clock::now() - t0).count();
                sizes.push_back(std::clamp(int(batchNs / std::max(one, 1.0)), 1, kBatch));
            }
            double ours = 1e300, limit = 1e300;
            std::vector<double> theirs(drawers.size(), 1e300);
            const Clock::time_point begun = Clock::now();
            for (int round = 0; round < kRounds && Ns(Clock::now() - begun).count() < kBudgetNs;
                 ++round) {
                t0 = Clock::now();
                for (int k = 0; k < kBatch; ++k) {
                    draw(r, s);
                    benchmark::ClobberMemory();
                }
                const Clock::time_point t1 = Clock::now();
                const uint32_t* offsets = places[round % kPlaces];
                for (int k = 0; k < kBatch; ++k)
                    storeOnly(offsets, count);
                const Clock::time_point t2 = Clock::now();
                ours = std::min(ours, Ns(t1 - t0).count() / kBatch);
                limit = std::min(limit, Ns(t2 - t1).count() / kBatch);
                for (size_t i = 0; i < drawers.size(); ++i) {
                    const Clock::time_point p0 = Clock::now();
                    for (int k = 0; k < sizes[i]; ++k) {
                        drawers[i]->draw(s);
                        benchmark::ClobberMemory();
                    }
                    theirs[i] = std::min(theirs[i], Ns(Clock::now() - p0).count() / sizes[i]);
                }
            }
            std::printf("%-13s %8.0f %8.0f %10.2f", s.name, ours, limit, ours / limit);
            for (double t : theirs)
                std::printf(" %10.0f %12.4f", t, ours / t);
            std::printf("\n");
        }
    }
}

} // namespace

// --interleaved: every figure by the interleaved minimum, one table a rasteriser; otherwise
// Google Benchmark's runs of each, the peers' too.
int main(int argc, char** argv) {
    if (argc == 2 && std::string(argv[1]) == "--interleaved") {
        interleaved();
        return 0;
    }
    for (const Peer& p : kPeers)
        benchmark::RegisterBenchmark(("BM_" + std::string(p.name) + "_" + p.kind).c_str(),
                                     p.benchmark)
            ->Apply(nameCases);
    // Each rasteriser of the list, named BM_ours_<id> as the peers' BM_<peer>_<id>; report.py
    // finds each function's name in the context. Its store-only limit is the interleaved one.
    for (const RasteriserRow& r : kRasterisers) {
        benchmark::RegisterBenchmark(("BM_ours_" + std::string(r.id)).c_str(), ours, r)
            ->Apply(nameCases);
        benchmark::AddCustomContext("rasteriser_" + std::string(r.id), r.function);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
