/*
 * Checks what happens to an address given to Application::OpenURL: it is journaled, and in a
 * windowed run it also goes to a launcher as a vector of arguments. The fixture installs a
 * launcher that stores those vectors in launched_ and starts nothing, so tests can compare the
 * arguments directly. One test puts the default launcher back and lets it start a script found
 * through PATH; the last calls Spawn directly. Application::isHeadless decides whether the
 * launcher is reached, so tests set it before opening an address.
 */
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "../ServicesFixture.h"
#include "services/browser/DesktopBrowser.h"

namespace quill::test {
namespace {

namespace fs = std::filesystem;

class DesktopBrowserTest : public ServicesFixture {
protected:
    void SetUp() override {
        ServicesFixture::SetUp();
        // The lambda keeps a pointer to this fixture, so it must not stay registered after the
        // test. Returning true reports a successful start.
        DesktopBrowser::SetLauncher([this](const std::vector<std::string>& argv) {
            launched_.push_back(argv);
            return true;
        });
    }
    void TearDown() override {
        // Null brings the default launcher back and drops the lambda before the fixture it points
        // to is destroyed.
        DesktopBrowser::SetLauncher(nullptr);
        Application::isHeadless = true;
        ServicesFixture::TearDown();
    }
    std::vector<std::vector<std::string>> launched_;
};

// Addresses a shell would have taken apart.
const char* const kUrls[] = {
    "market://details?id=com.quill.truckgame",      "https://example.org/a b?x=1&y=2",
    "http://example.org/$(touch /tmp/quill-pwned)", "mailto:x@example.org;rm -rf ~|cat `id`",
    "https://example.org/\"quoted\"'single'\\back",
};

TEST_F(DesktopBrowserTest, EveryAddressIsJournaledAndWindowedHandedOverAsOneArgument) {
    Application::isHeadless = false;
    for (const char* url : kUrls) {
        Application::OpenURL(url);
        EXPECT_TRUE(Journal::Find({{"service", "browser"}, {"call", "open"}, {"url", url}})) << url;
    }
    // Stops here on a mismatch, because the loop below indexes kUrls by launch position and an
    // extra launch would read past its end.
    ASSERT_EQ(launched_.size(), std::size(kUrls));
    for (size_t i = 0; i < launched_.size(); ++i)
        EXPECT_EQ(launched_[i], (std::vector<std::string>{"xdg-open", kUrls[i]}));
}

TEST_F(DesktopBrowserTest, HeadlessRunsOnlyRecordAndLog) {
    Application::isHeadless = true;
    Application::OpenURL("https://example.org/privacy");
    EXPECT_TRUE(launched_.empty());
    EXPECT_EQ(Journal::Count({{"service", "browser"}, {"url", "https://example.org/privacy"}}), 1u);
    EXPECT_EQ(Application::openedUrls().back(), "https://example.org/privacy");
    bool logged = false;
    for (const auto& line : infos_) logged |= line == "open address: https://example.org/privacy";
    EXPECT_TRUE(logged);
}

TEST_F(DesktopBrowserTest, AnAddressTheOpenerWouldTakeForAnOptionIsNotHandedOver) {
    Application::isHeadless = false;
    for (const char* url : {"--help", "-x", ""}) {
        Application::OpenURL(url);
        EXPECT_TRUE(Journal::Find({{"service", "browser"}, {"url", url}})) << url;
    }
    EXPECT_TRUE(launched_.empty());
    EXPECT_TRUE(Logged("not handed to the desktop"));
}

// The real launcher, with an `xdg-open` of ours first in PATH that writes down what it got.
TEST_F(DesktopBrowserTest, TheDefaultLauncherStartsTheOpenerWithoutAShell) {
    DesktopBrowser::SetLauncher(nullptr);
    const fs::path bin = dir_ / "bin";
    fs::create_directories(bin);
    const fs::path seen = dir_ / "seen.txt";
    {
        // The inner scope closes the stream before the script is started. Until then the text may
        // still sit in the buffer, and Linux refuses to execute a file that is open for writing.
        std::ofstream script(bin / "xdg-open");
        // Writes the argument count on the first line and the first argument on the second.
        script << "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$1\" > '" << seen.string() << "'\n";
    }
    chmod((bin / "xdg-open").c_str(), 0755);
    const char* oldPath = getenv("PATH");
    std::string saved = oldPath ? oldPath : "";
    // Our directory comes first, so the lookup finds this xdg-open ahead of an installed one.
    setenv("PATH", (bin.string() + ":" + saved).c_str(), 1);

    const std::string canary = (dir_ / "pwned").string();
    // If a shell parsed this address, the semicolon, the $() or the backticks would run touch and
    // create the canary file.
    const std::string url = "https://example.org/?q=1;touch " + canary + "&$(touch " + canary +
                            ")`touch " + canary + "`";
    Application::isHeadless = false;
    Application::OpenURL(url);
    // The opener is a separate process, so seen.txt is complete only once it has been waited for.
    DesktopBrowser::WaitForChildren();
    setenv("PATH", saved.c_str(), 1);

    std::ifstream in(seen);
    std::string count, arg;
    std::getline(in, count);
    std::getline(in, arg);
    EXPECT_EQ(count, "1");
    EXPECT_EQ(arg, url);
    EXPECT_FALSE(fs::exists(canary));
}

TEST_F(DesktopBrowserTest, AProgramThatCannotStartIsAnErrorNotACrash) {
    EXPECT_FALSE(DesktopBrowser::Spawn({"quill-no-such-program-anywhere", "x"}));
    EXPECT_TRUE(Logged("cannot start quill-no-such-program-anywhere"));
    // An empty vector has no program name to start, and is refused with false as well.
    EXPECT_FALSE(DesktopBrowser::Spawn({}));
}

}  // namespace
}  // namespace quill::test
