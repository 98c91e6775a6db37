#pragma once

#include "engine/SystemVariableProviders.h"

#include <string>

namespace tomelet {

// The outgoing mail server for the publication's lifetime, behind [MailServer], and whether
// it was chosen (by the publication or the user) or is still to be found.
class MailServerSetting final : public MailProvider {
public:
    std::string mailServer() const override { return server_; }
    // What the publication assigns counts as chosen.
    void setMailServer(const std::string& server) override {
        server_ = server;
        chosen_ = true;
    }

    bool chosen() const { return chosen_; }
    void choose(const std::string& server) {
        server_ = server;
        chosen_ = !server.empty();
    }
    // After a failed connection: the next mail finds or asks for the server again.
    void forget() {
        server_.clear();
        chosen_ = false;
    }

private:
    std::string server_;
    bool chosen_ = false;
};

} // namespace tomelet
