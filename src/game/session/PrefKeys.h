/*
 * Gathers the names of the game's stored values, so that the code writing a key and the code
 * reading it share one spelling. Some name flags and others name numbers, so check how a key is
 * used before writing kFlagValue to it.
 */
#pragma once

namespace quill {

// The persistent keys the game uses, letter for letter. Flags are written with kFlagValue and
// tested by presence.
namespace PrefKeys {

// Since a flag counts as set when its key exists, storing 0 does not clear it; the key has to be
// deleted.
inline constexpr int kFlagValue = 6676;

inline constexpr const char* PlayerEarning = "PlayerEarning";
// NMainMenu writes this before its first-run grant and skips the grant once it exists.
inline constexpr const char* FirstTime = "FirstTime";
inline constexpr const char* Sports = "Sports";
inline constexpr const char* Limo = "Limo";
inline constexpr const char* Bike = "Bike";
inline constexpr const char* Dog = "Dog";
// A count as well as a name: SubLevels reads it with GetInt to decide how many challenge levels to
// open.
inline constexpr const char* Challenge = "Challenge";
inline constexpr const char* UnlockChallenge = "UnlockChallenge";
inline constexpr const char* DogDemo = "DogDemo";
inline constexpr const char* ChallengeDemo = "ChallengeDemo";
inline constexpr const char* SelectedMode = "SelectedMode";
inline constexpr const char* LastModeSelectedIndex = "LastModeSelectedIndex";
inline constexpr const char* IsChallengeFirstTime = "IsChallengeFirstTime";
inline constexpr const char* LevelLocked = "LevelLocked";
inline constexpr const char* PlainBrookrate = "plain-brookrate";
inline constexpr const char* GameOpenCounter = "gameOpenCounter";
inline constexpr const char* RemindRating = "remindRating";
inline constexpr const char* IsAppRated = "isAppRated";
inline constexpr const char* NeedGDPR = "NeedGDPR";
inline constexpr const char* GDPRAnswered = "GDPRAnswered";
inline constexpr const char* DateFirstCo = "dateFirstCo";
inline constexpr const char* DateLastCo = "dateLastCo";
inline constexpr const char* AdjustTokenRet1 = "AdjustTokenRet1";
inline constexpr const char* AdjustTokenRet3 = "AdjustTokenRet3";
inline constexpr const char* AdjustTokenRet5 = "AdjustTokenRet5";
inline constexpr const char* AdjustTokenRet7 = "AdjustTokenRet7";
inline constexpr const char* Playtime = "playtime";
inline constexpr const char* NbSession = "nbSession";
inline constexpr const char* NbRV = "nbRV";
// Changing the spelling would leave values already saved under this key unread.
inline constexpr const char* SessionLenght = "sessionLenght";

}  // namespace PrefKeys

}  // namespace quill
