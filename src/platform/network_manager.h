// SPDX-License-Identifier: GPL-3.0-or-later
// The system's network manager as the dial-up step needs it: one PPPoE connection, by name.
#pragma once

#include <string>
#include <vector>

namespace qirvel {

// A PPPoE connection described by what it allows, not by any manager's settings format.
struct PppoeConnection {
    // The name the user sees and the key the manager is searched by: a second put of the same
    // name replaces the first connection instead of adding another.
    std::string name;
    std::string userName;
    // The PPP authentication methods the peer may pick; EAP is never offered.
    bool allowPap = false;
    bool allowChap = false;
    bool allowMsChap = false;
    bool allowMsChapV2 = false;
    // IPv4 is always configured by the peer; this says whether the connection takes the
    // default route while it is up.
    bool ipv4DefaultRoute = true;
    // IPv6 configured by the peer as well; without it the connection carries IPv4 only.
    bool ipv6 = false;
    // The password is never handed to the manager. True: asked every time the connection is
    // dialled; false: asked once and then kept in the user's own secret store.
    bool askPasswordWhenDialling = true;
    // Dialled by the manager on its own whenever it sees fit; false leaves dialling to the user.
    bool connectAutomatically = false;
    // Seen and dialled only by the user who runs the program; false: by every user of the
    // computer.
    bool onlyForThisUser = true;

    bool operator==(const PppoeConnection&) const = default;
};

struct PutConnectionResult {
    // Absent: no manager answered at all, so nothing was put and the entry has to be kept some
    // other way. Failed: a manager answered and then refused or broke off.
    enum class Outcome { Created, Replaced, Absent, Failed };
    Outcome outcome = Outcome::Failed;
    // When Absent or Failed: what went wrong, in the words of the bus or the manager (not for
    // the user as it stands, but for a message that quotes it).
    std::string error;
    // Empty unless a put fills them. When Created or Replaced: the uuid the manager knows the
    // connection by, which opens it in the manager's own editor.
    std::string uuid{};
    // The types of the connections of that name that are no PPPoE connection and were left as
    // they are, as the manager names them ("802-3-ethernet"); empty when there are none, or
    // when the put found its own connection without looking at the others.
    std::vector<std::string> otherTypesOfThatName{};
};

class NetworkManager {
public:
    virtual ~NetworkManager() = default;
    // The manager answers now. A put finds that out by itself (Absent); this is for asking
    // before something that only a manager would need, such as the user's login.
    virtual bool available() = 0;
    // Creates the connection, or replaces the settings of the existing PPPoE connection of
    // that name, all but whom it is for, which stay as they were; never makes a second one and
    // never touches a connection of another name or of another type. Returns within a
    // bounded time, whatever the manager does.
    virtual PutConnectionResult putPppoeConnection(const PppoeConnection& connection) = 0;
};

}  // namespace qirvel
