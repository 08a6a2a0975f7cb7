#pragma once
#include <string>

#include "services/social/FacebookResult.h"

namespace quill {

// The kit's social operations: Facebook start-up, sharing, app invitations, login, profile
// look-up, and links to the publisher's Instagram and Twitter profiles. Static, main thread
// only; results come to the callbacks in a later frame.
//
// The publisher's accounts are the data asset "Kit/VornixSocial" (`instagramAccount`,
// `twitterAccountId`), read on the first link; a broken asset throws ContentError naming the
// file and the field.
class VornixFB {
public:
    static void InitializeFacebook();
    static void ShareOnFB(FacebookCallback callback, const std::string& link);
    static void RecommandApp(FacebookCallback callback, bool OnlyForFriendsWhoPlay);
    static void LinkToInstagram();
    static void LinkToTwitter();
    // Does nothing (the callback is not called) while a player is logged in.
    static void LogInFB(FacebookCallback callback);
    static void GetFacebookInfo(FacebookCallback callback);
    // A ready-made result handler that logs the outcome.
    static void printAll(const FacebookResult& result);

    // The app deep links opened by the two link operations.
    static std::string InstagramAddress();
    static std::string TwitterAddress();
    // Forgets the accounts read (a fresh run, tests).
    static void Reset();

    static constexpr const char* kSocialAsset = "Kit/VornixSocial";
    static constexpr const char* kGiftMessage = "Here is a free gift!";
};

}  // namespace quill
