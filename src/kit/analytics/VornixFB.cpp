/*
 * Passes social requests on to the Facebook service and opens deep links to two publisher
 * profiles. The link half depends on account names from one JSON asset: both address builders go
 * through LoadAccounts, which parses the asset once and caches it until Reset. The Facebook half
 * never touches that cache, so it works without the asset.
 */
#include "kit/analytics/VornixFB.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/JsonError.h"
#include "engine/scene/ContentLoader.h"
#include "engine/scene/Resources.h"
#include "kit/analytics/FacebookHelpers.h"
#include "kit/analytics/VornixAnalytics.h"
#include "services/Services.h"

namespace quill {

namespace {

struct Accounts {
    std::string instagramAccount;
    std::string twitterAccountId;
};

// Empty means not read yet. Handing out a reference lets LoadAccounts fill and Reset clear the
// same object.
std::optional<Accounts>& loaded() {
    static std::optional<Accounts> a;
    return a;
}

// The reference points into the cache and is good only until Reset, so callers should copy what
// they need from it, as the address builders do.
const Accounts& LoadAccounts() {
    if (loaded()) return *loaded();
    const std::string file = std::string("resources/") + VornixFB::kSocialAsset + ".json";
    auto text = Resources::LoadText(VornixFB::kSocialAsset);
    if (!text) throw ContentError(file + ": missing (the publisher's social accounts)");
    // With exceptions turned off, bad text yields a discarded value, which the next check turns
    // into an error naming the file.
    nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded())
        throw ContentError(file + ": not valid JSON: " + JsonError::Why(*text));
    if (!doc.is_object()) throw ContentError(file + ": not a JSON object");
    Accounts a;
    // One loop checks and fills both fields through member pointers. An id written as a bare
    // number, such as 12345, is refused: it has to be quoted.
    for (auto [field, member] : {std::pair{"instagramAccount", &Accounts::instagramAccount},
                                 std::pair{"twitterAccountId", &Accounts::twitterAccountId}}) {
        auto it = doc.find(field);
        if (it == doc.end() || !it->is_string() || it->get<std::string>().empty())
            throw ContentError(file + ": field \"" + field + "\" must be a non-empty text");
        a.*member = it->get<std::string>();
    }
    // Stored only after both fields pass, so a broken asset leaves the cache empty and the next
    // link reads it and throws again.
    loaded() = a;
    return *loaded();
}

}  // namespace

void VornixFB::InitializeFacebook() {
    Debug::Log("Initialize FaceBook");
    FacebookHelpers::Initialize();
}

void VornixFB::ShareOnFB(FacebookCallback callback, const std::string& link) {
    Services::Facebook().ShareLink(link, "", "", "", std::move(callback));
}

void VornixFB::RecommandApp(FacebookCallback callback, bool OnlyForFriendsWhoPlay) {
    VornixAnalytics::NewDesignEvent("FBRecommandToAfriend", "Open");
    std::vector<std::string> filters;
    if (OnlyForFriendsWhoPlay) filters.push_back("app_users");
    Services::Facebook().AppRequest(kGiftMessage, filters, std::move(callback));
}

std::string VornixFB::InstagramAddress() {
    return "instagram://user?username=" + LoadAccounts().instagramAccount;
}

std::string VornixFB::TwitterAddress() {
    return "twitter://user?id=" + LoadAccounts().twitterAccountId;
}

void VornixFB::LinkToInstagram() {
    // The address is built first, so a ContentError leaves before any URL is opened or any event
    // is sent.
    Application::OpenURL(InstagramAddress());
    VornixAnalytics::NewDesignEvent("InstagramButton", "");
}

void VornixFB::LinkToTwitter() {
    Application::OpenURL(TwitterAddress());
    VornixAnalytics::NewDesignEvent("TwitterButton", "");
}

void VornixFB::LogInFB(FacebookCallback callback) {
    IFacebook& fb = Services::Facebook();
    if (fb.IsLoggedIn()) return;
    fb.LogInWithReadPermissions({"public_profile", "email"}, std::move(callback));
}

void VornixFB::GetFacebookInfo(FacebookCallback callback) {
    Services::Facebook().API("/me?fields=id,name,email", "GET", {}, std::move(callback));
}

void VornixFB::printAll(const FacebookResult& result) {
    // The order decides what is logged: a result with both an error and the cancelled flag counts
    // as an error.
    if (!result.error.empty()) {
        Debug::Log("Error - Check log for details");
    } else if (result.cancelled) {
        Debug::Log("Cancelled - Check log for details");
    } else if (result.rawResult.empty()) {
        Debug::Log("Empty Response");
    } else {
        Debug::Log("Success - Check log for details");
        Debug::Log(result.rawResult);
    }
}

void VornixFB::Reset() {
    loaded().reset();
}

}  // namespace quill
