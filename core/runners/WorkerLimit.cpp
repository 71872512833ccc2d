#include "core/runners/WorkerLimit.h"

#include "engine/device/ThreadPool.h"

#include <chrono>
#include <exception>
#include <memory>
#include <thread>

void WorkerLimit::Run(engine::Action<> action, std::function<void(const std::string&)> onFailure)
{
    int running = numThreads_.load();
    for (;;) {
        if (running < maxThreads_ && numThreads_.compare_exchange_weak(running, running + 1)) {
            break;
        }
        if (running >= maxThreads_) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            running = numThreads_.load();
        }
    }
    engine::ThreadPool::Shared().Run([this, action = std::move(action), onFailure = std::move(onFailure)] {
        // The place goes back however the action ends.
        struct Release
        {
            std::atomic<int>& count;
            ~Release() { --count; }
        } release{numThreads_};
        try {
            if (action) {
                action();
            }
        } catch (const std::exception& e) {
            onFailure(e.what());
        } catch (...) {
            onFailure("unknown exception");
        }
    });
}
