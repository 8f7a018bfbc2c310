// kuri-sim: the game without a window, driven by a script, writing a trace.
#include "App/GameApp.h"
#include "App/WebPages.h"
#include "KuriAutoplayer.h"
#include "engine/backends/sdl/SdlImageDecoder.h"
#include "engine/backends/sdl/TtfRasterizer.h"
#include "engine/host/RecordingHostChannel.h"
#include "engine/platform/Log.h"
#include "engine/settings/SettingsStore.h"
#include "engine/sim/SimDriver.h"
#include "engine/sim/SimRunner.h"

#include <memory>

int main(int argc, char** argv) {
    // The player behind `autoplay on`; it outlives the run.
    KuriAutoplayer player;
    return engine::headless::runSimulator(
        argc, argv,
        [&player](engine::headless::SimDriver& driver) -> std::unique_ptr<engine::Application> {
            engine::SettingsStore::openShared(driver.options().store);
            engine::sdl::SdlImageDecoder::install();
            engine::sdl::TtfRasterizer::install();
            // Every host call becomes a trace event; the script answers dialogs.
            auto channel = std::make_unique<engine::RecordingHostChannel>(nullptr);
            engine::RecordingHostChannel* recording = channel.get();
            engine::HostChannel::setCurrent(std::move(channel));
            driver.setAnswerHandler(
                [recording](int button) { return recording->answerDialog(button); });
            driver.setAutoplayer(&player);
            engine::logTag("main", "starting the game");
            auto app = std::make_unique<GameApp>();
            app->setStartScreen(driver.options().start);
            WebPages::setBase(driver.options().webBase);
            return app;
        });
}
