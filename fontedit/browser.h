// The default browser, opened on the page. On Linux the address, which holds the token, is
// not given on xdg-open's command line, which every user of the machine can read, but
// written into a page of the user's own that sends the browser on to it.
#ifndef FONTEDIT_BROWSER_H
#define FONTEDIT_BROWSER_H

#include <string>

namespace fontpack {

class BrowserLaunch {
public:
    BrowserLaunch() = default;
    BrowserLaunch(const BrowserLaunch&) = delete;
    BrowserLaunch& operator=(const BrowserLaunch&) = delete;
    // Removes the page that sent the browser on.
    ~BrowserLaunch();

    // Starts the browser, without waiting for it; false when it cannot be started.
    bool open(const std::string& url);

private:
    std::string folder_;
    std::string page_;
};

} // namespace fontpack

#endif
