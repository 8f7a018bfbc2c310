// Links every third-party library of the browser build and calls each once,
// so a missing symbol, a library built without threads or exceptions, or a
// missing decoder shows up before the game's own build does. Under node there
// is no document: the window, the accelerated renderer and the audio device
// are tried in a browser only; everything else runs in both.
#include <CLI/CLI.hpp>
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <box2d/box2d.h>
#include <cstdio>
#include <emscripten.h>
#include <gumbo.h>
#include <nlohmann/json.hpp>
#include <pugixml.hpp>
#include <sqlite3.h>
#include <stdexcept>
#include <string>

namespace {

// Counted by check() and turned into the exit code by main().
int failures = 0;

// A failed check is counted and the run goes on, so one run lists all the checks that return
// false.
void check(bool ok, const char* what) {
    std::printf("%s %s\n", ok ? "ok  " : "FAIL", what);
    if (!ok) ++failures;
}

bool inBrowser() {
    return emscripten_run_script_int("typeof document !== 'undefined' ? 1 : 0") != 0;
}

// Run first, because a build without exception support ends the program at the throw instead of
// returning false, and CLI11 below reports its errors by throwing.
bool exceptionsWork() {
    try {
        throw std::runtime_error("thrown");
    } catch (const std::exception& e) {
        return std::string(e.what()) == "thrown";
    }
    return false;
}

bool cliParses() {
    CLI::App app{"deps check"};
    int steps = 0;
    app.add_option("--steps", steps);
    const char* argv[] = {"deps_check", "--steps", "60"};
    // The count of 3 includes the program name, which the parser skips. The option is bound to
    // steps by reference, so parsing writes 60 straight into it.
    app.parse(3, argv);
    return steps == 60;
}

// Sixty steps of 1/60 make one second of free fall: at 10 units per second squared the body drops
// about 5, from 10 to about 5, well below the 6 tested for.
bool boxFalls() {
    b2World world(b2Vec2(0.0f, -10.0f));
    b2BodyDef def;
    def.type = b2_dynamicBody;
    def.position.Set(0.0f, 10.0f);
    b2Body* body = world.CreateBody(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    body->CreateFixture(&box, 1.0f);
    for (int i = 0; i < 60; ++i)
        world.Step(1.0f / 60.0f, 8, 3);
    // The step timers are compiled out: the profile stays at zero.
    return body->GetPosition().y < 6.0f && world.GetProfile().step == 0.0f;
}

bool sqliteRoundTrip() {
    sqlite3* db = nullptr;
    if (sqlite3_open(":memory:", &db) != SQLITE_OK) return false;
    bool ok = sqlite3_exec(db, "CREATE TABLE t(v INTEGER); INSERT INTO t VALUES (41);", nullptr,
                           nullptr, nullptr) == SQLITE_OK;
    sqlite3_stmt* stmt = nullptr;
    // The && chain stops at the first failure, which can leave stmt null; finalizing a null
    // statement does nothing, so the cleanup below suits both outcomes.
    ok = ok && sqlite3_prepare_v2(db, "SELECT v + 1 FROM t", -1, &stmt, nullptr) == SQLITE_OK &&
         sqlite3_step(stmt) == SQLITE_ROW && sqlite3_column_int(stmt, 0) == 42;
    // The statement goes before the connection, as sqlite3_close() refuses to close while one is
    // still open.
    sqlite3_finalize(stmt);
    sqlite3_close(db);
    // A result of 1 means serialized mode; a build with threading left out returns 0 and one with
    // the weaker multi-thread mode returns 2.
    return ok && sqlite3_threadsafe() == 1;
}

// A missing child yields an empty node whose text reads as 0, so a wrong tree returns false rather
// than crashing.
bool xmlParses() {
    pugi::xml_document doc;
    const char* text = "<plist><dict><key>n</key><integer>3</integer></dict></plist>";
    return doc.load_string(text) &&
           doc.child("plist").child("dict").child("integer").text().as_int() == 3;
}

bool htmlParses() {
    GumboOutput* out = gumbo_parse("<p>chestnuts <a href='x.html'>link</a>");
    // The parser adds the html, head and body elements the text leaves out, so body is the root's
    // second child. Within the paragraph the words come first and the link second.
    GumboNode* body = static_cast<GumboNode*>(out->root->v.element.children.data[1]);
    GumboNode* p = static_cast<GumboNode*>(body->v.element.children.data[0]);
    GumboNode* a = static_cast<GumboNode*>(p->v.element.children.data[1]);
    GumboAttribute* href = gumbo_get_attribute(&a->v.element.attributes, "href");
    bool ok = a->v.element.tag == GUMBO_TAG_A && href && std::string(href->value) == "x.html";
    // The output owns the whole tree, including href's value, so ok is worked out before this.
    gumbo_destroy_output(&kGumboDefaultOptions, out);
    return ok;
}

bool jsonDumps() {
    nlohmann::json j = {{"screen", "FallLayer"}, {"frame", 12}};
    // Object keys are kept sorted, so "frame" comes out before "screen" although it was given
    // second.
    return j.dump() == R"({"frame":12,"screen":"FallLayer"})";
}

// Draws into a surface through SDL's software renderer, saves it as PNG into
// memory and loads it back through SDL_image.
bool softwareDrawAndPng() {
    // RGBA32 names the byte order in memory, so the first three bytes of a pixel are red, green
    // and blue on any machine.
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = target ? SDL_CreateSoftwareRenderer(target) : nullptr;
    if (!r) return false;
    SDL_SetRenderDrawColor(r, 200, 100, 50, 255);
    SDL_RenderClear(r);
    // Drawing may wait in the renderer's queue; presenting flushes it into the surface before that
    // is saved.
    SDL_RenderPresent(r);
    char buffer[4096];
    SDL_RWops* w = SDL_RWFromMem(buffer, sizeof buffer);
    // The 0 leaves the stream open, so its position can still be read as the size of the PNG.
    bool ok = IMG_SavePNG_RW(target, w, 0) == 0;
    Sint64 size = SDL_RWtell(w);
    SDL_RWclose(w);
    SDL_Surface* back = ok ? IMG_Load_RW(SDL_RWFromConstMem(buffer, int(size)), 1) : nullptr;
    if (back) {
        // The loader may pick another pixel layout, so the picture is converted before its bytes
        // are read. PNG loses nothing, so the colours must match exactly.
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(back, SDL_PIXELFORMAT_RGBA32, 0);
        const Uint8* px = static_cast<const Uint8*>(rgba->pixels);
        ok = px[0] == 200 && px[1] == 100 && px[2] == 50;
        SDL_FreeSurface(rgba);
        SDL_FreeSurface(back);
    } else {
        ok = false;
    }
    // The renderer draws into target, so it goes first.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(target);
    return ok;
}

bool windowAndRenderer() {
    SDL_Window* window = SDL_CreateWindow("deps check", 0, 0, 320, 480, 0);
    SDL_Renderer* r = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED) : nullptr;
    bool ok = r != nullptr;
    if (r) SDL_DestroyRenderer(r);
    if (window) SDL_DestroyWindow(window);
    return ok;
}

} // namespace

int main() {
    const bool browser = inBrowser();
    check(exceptionsWork(), "C++ exceptions are caught");
    check(cliParses(), "CLI11 parses options");
    check(boxFalls(), "Box2D world steps, timers off");
    check(sqliteRoundTrip(), "SQLite in memory, thread-safe build");
    check(xmlParses(), "pugixml parses");
    check(htmlParses(), "gumbo parses");
    check(jsonDumps(), "nlohmann json dumps");

    // Under node the flags are 0, so no subsystem is started that would need a display or an audio
    // device.
    check(SDL_Init(browser ? SDL_INIT_VIDEO | SDL_INIT_AUDIO : 0) == 0, "SDL_Init");
    const int image = IMG_INIT_PNG | IMG_INIT_JPG;
    // IMG_Init() returns a mask of the decoders that are ready, so both bits must be set: PNG
    // alone fails the check. Mix_Init() below is tested the same way.
    check((IMG_Init(image) & image) == image, "IMG_Init PNG and JPEG");
    check(TTF_Init() == 0, "TTF_Init");
    const int music = MIX_INIT_OGG | MIX_INIT_MP3;
    check((Mix_Init(music) & music) == music, "Mix_Init OGG and MP3");
    check(softwareDrawAndPng(), "software renderer, PNG save and load");
    if (browser) {
        check(windowAndRenderer(), "window and accelerated renderer");
        check(Mix_OpenAudio(44100, AUDIO_S16SYS, 2, 1024) == 0, "Mix_OpenAudio");
    } else {
        std::printf("skip window, accelerated renderer and audio device (no browser)\n");
    }
    Mix_Quit();
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    std::printf("deps check: %s\n", failures == 0 ? "passed" : "FAILED");
    return failures == 0 ? 0 : 1;
}
