/*
 * Fills an engine's empty service slots, then steps it one frame at a time with scripted pointer
 * events queued just before the frame they name. The script is a sorted vector with a cursor,
 * mNext: what lies before it has been delivered, the rest is waiting.
 */
#include "platform/headless/HeadlessRunner.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/UrlOpener.h"
#include "engine/ui/TextMeasure.h"
#include "platform/headless/FixedTextMeasure.h"
#include "platform/headless/NullAudio.h"
#include "platform/headless/RecordingUrlBackend.h"

#include <algorithm>
#include <memory>

namespace engine::headless {

void install_services(Engine& e) {
    // None of these services hooks into the frame, so making them here changes no phase order.
    auto& audio = e.service<AudioSystem>();
    if (!audio.backend()) audio.set_backend(std::make_unique<NullAudio>());
    auto& urls = e.service<UrlOpener>();
    if (!urls.backend()) urls.set_backend(std::make_unique<RecordingUrlBackend>());
    auto& measure = e.service<ui::TextMeasure>();
    if (!measure.installed()) measure.set(fixed_text_size);
}

Runner::Runner(Engine& e) : mEngine(e) { install_services(e); }

void Runner::script(const ScriptedEvent& ev) {
    // The search starts at the cursor, so an event for a frame already past still lands among the
    // waiting ones and goes out on the next step. upper_bound places it after others of the same
    // frame.
    auto pos = std::upper_bound(mScript.begin() + static_cast<std::ptrdiff_t>(mNext), mScript.end(), ev,
                                [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.frame < b.frame; });
    mScript.insert(pos, ev);
}

void Runner::tap(std::int64_t frame, glm::vec2 p) {
    script({frame, {PointerEvent::Type::Down, p, 0}});
    script({frame + 1, {PointerEvent::Type::Up, p, 0}});
}

void Runner::step() {
    // The number of the frame about to run.
    const std::int64_t next = mEngine.clock().frame_count() + 1;
    while (mNext < mScript.size() && mScript[mNext].frame <= next) {
        mEngine.input().queue(mScript[mNext].pointer);
        ++mNext;
    }
    mEngine.step();
}

void Runner::run_frames(int n) {
    for (int i = 0; i < n; ++i) step();
}

bool Runner::run_until(const std::function<bool()>& done, int maxFrames) {
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (done()) return true;
    }
    return false;
}

}  // namespace engine::headless
