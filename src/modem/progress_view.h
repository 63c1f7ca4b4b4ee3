// The progress window as the provisioning logic sees it, and the window that creates it.
#pragma once

#include <string>

namespace qirvel {

class ProgressView {
public:
    virtual ~ProgressView() = default;
    // The status label spvc.
    virtual void setStatus(const std::string& text) = 0;
};

class ProgressHost {
public:
    virtual ~ProgressHost() = default;
    // Creates the progress window afresh (spvc reading ".....") and shows it modeless, or
    // keeps it hidden. The view stays valid until close().
    virtual ProgressView& open(bool visible) = 0;
    // Unloads the window; the next open() creates a new one.
    virtual void close() = 0;
};

// Holds the progress window for one scope, so that every way out of a workflow unloads it.
class ProgressScope {
public:
    ProgressScope(ProgressHost& host, bool visible) : host_(host), view_(host.open(visible)) {}
    ~ProgressScope() { host_.close(); }
    ProgressScope(const ProgressScope&) = delete;
    ProgressScope& operator=(const ProgressScope&) = delete;

    ProgressView& view() const { return view_; }

private:
    ProgressHost& host_;
    ProgressView& view_;
};

}  // namespace qirvel
