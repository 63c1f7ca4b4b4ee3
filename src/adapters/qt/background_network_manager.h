// SPDX-License-Identifier: GPL-3.0-or-later
// The windows' network manager: its calls run on a worker thread while the window thread paints.
#pragma once

#include "platform/network_manager.h"

namespace qirvel {

// The manager may take minutes to answer a put (the system asks the user for an administrator's
// password first), and seconds to say it is not there. Called on the window thread, each call
// runs off it as the windows' requests do (see waitOffWindowThread); called anywhere else, or
// from an event during such a wait, it runs where it is called. The core still sees one
// synchronous call, and calls never overlap.
class BackgroundNetworkManager : public NetworkManager {
public:
    explicit BackgroundNetworkManager(NetworkManager& inner) : inner_(inner) {}

    bool available() override;
    PutConnectionResult putPppoeConnection(const PppoeConnection& connection) override;

private:
    template <typename Work>
    void run(const Work& work);

    NetworkManager& inner_;
    bool waiting_ = false;
};

}  // namespace qirvel
