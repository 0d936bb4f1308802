#pragma once

#include <QString>

// The names under which the two signing passwords travel, one per channel,
// and the one rule for "no key password". A password is never an argument
// and never written to a file: each channel is an environment variable.
namespace lw {

// The user hands them to "Loomwright build" (documented in the help and
// the README); the program removes them from its own environment at once,
// overwriting them in the block it started with (secret_environment.h).
inline constexpr const char* kCommandStorePassVariable = "LOOMWRIGHT_STOREPASS";
inline constexpr const char* kCommandKeyPassVariable = "LOOMWRIGHT_KEYPASS";

// Ant's console (read by custom_rules.xml) and apksigner's environment.
inline constexpr const char* kStorePasswordVariable = "LOOMWRIGHT_KEY_STORE_PASSWORD";
inline constexpr const char* kKeyPasswordVariable = "LOOMWRIGHT_KEY_ALIAS_PASSWORD";

// keytool's environment (-storepass:env, -keypass:env).
inline constexpr const char* kStorePassVariable = "LOOMWRIGHT_STORE_PASS";
inline constexpr const char* kKeyPassVariable = "LOOMWRIGHT_KEY_PASS";

// A key password that is empty, or blanks and control characters only, is
// no key password: the keystore password is used for the key.
bool IsNoKeyPassword(const QString& keyPassword);

}  // namespace lw
