// SPDX-License-Identifier: GPL-3.0-or-later
// NetworkManager's calls off the window thread.
#include "adapters/qt/background_network_manager.h"

#include "adapters/qt/window_thread_wait.h"

namespace qirvel {

template <typename Work>
void BackgroundNetworkManager::run(const Work& work) {
    if (waiting_ || !onWindowThread()) {
        work();
        return;
    }
    waiting_ = true;
    waitOffWindowThread(work);
    waiting_ = false;
}

bool BackgroundNetworkManager::available() {
    bool answers = false;
    run([&] { answers = inner_.available(); });
    return answers;
}

PutConnectionResult BackgroundNetworkManager::putPppoeConnection(const PppoeConnection& connection) {
    PutConnectionResult result;
    run([&] { result = inner_.putPppoeConnection(connection); });
    return result;
}

}  // namespace qirvel
