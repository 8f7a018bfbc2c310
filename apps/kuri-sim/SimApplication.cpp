/*
 * Sets up the process-wide services first, then builds the game and returns it without launching
 * it. The store, log, decoders and host channel are in place before GameApp is constructed, and
 * the driver is given the address of the caller's player, which therefore has to outlive the run.
 */
#include "SimApplication.h"

#include "App/GameApp.h"
#include "App/WebPages.h"
#include "KuriAutoplayer.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/SdlLog.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/host/RecordingHostChannel.h"
#include "engine/platform/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/SimDriver.h"

std::unique_ptr<engine::Application> makeSimApplication(engine::headless::SimDriver& driver,
                                                        KuriAutoplayer& player) {
    engine::SettingsStore::openShared(driver.options().store);
    engine::sdl::SdlLog::routeToLog();
    engine::sdl::SdlImageDecoder::install();
    engine::sdl::TtfRasterizer::install();
    // Without a window a picture is drawn only for a screenshot.
    engine::TextureCache::instance().setDecodeOnUse(true);
    // Every host call becomes a trace event; the script answers dialogs.
    auto channel = std::make_unique<engine::RecordingHostChannel>(nullptr);
    // Taken before the move below empties channel; the answer handler calls through this pointer,
    // so it is good only while the installed channel lives.
    engine::RecordingHostChannel* recording = channel.get();
    engine::HostChannel::setCurrent(std::move(channel));
    driver.setAnswerHandler([recording](int button) { return recording->answerDialog(button); });
    player.navigator().setSeed(driver.options().seed);
    driver.setAutoplayer(&player);
    engine::logTag("main", "starting the game");
    auto app = std::make_unique<GameApp>();
    app->setStartScreen(driver.options().start);
    WebPages::setBase(driver.options().webBase);
    return app;
}
