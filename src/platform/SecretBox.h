#pragma once
// Secrets at rest (the password of a mandate's site account). The old program left the
// protection to Windows' per-user data protection; here a value is sealed with libsodium's
// secret box (XSalsa20-Poly1305) under a key of the user's own:
// - the key lives in the desktop keyring (secret service or KWallet, through QtKeychain);
// - when no keyring answers on the session bus, in a key file that only the user can read
//   (the configuration folder + "/tarsendo/secretbox.key", mode 0600);
// - the key is looked up once per run, on first use, and never written anywhere else.
// A sealed value is text: the version mark "sb1:" followed by base64 of nonce and cipher text,
// so the column that holds it stays a text column. A value found without the mark is a plain
// one from before: it is read as it is, and the next save seals it.
// Neither the key nor a plain value is ever logged, shown or printed by this module.

#include <QByteArray>
#include <QString>

#include <optional>

class SecretBox {
public:
    // The mark that starts every sealed value of this version.
    static QString versionMark();

    // True when the stored text is a sealed value: the mark followed by a well-formed body.
    static bool isSealed(const QString& stored);

    // The text sealed with the user's key; nothing when no key can be had.
    static std::optional<QString> seal(const QString& plain);

    // The plain text of a stored value: a sealed one opened with the user's key, any other as it
    // is. Nothing when a sealed value cannot be opened (another key, damaged text).
    static std::optional<QString> open(const QString& stored);

    // Key source. setKey puts a key of kKeySize bytes in place of the user's (tests use it, so
    // that no test reaches the real keyring); an empty key goes back to the user's. useKeyFile
    // makes the key file at the path the only source (no keyring), as when none answers.
    static constexpr int kKeySize = 32;
    static void setKey(const QByteArray& key);
    static void useKeyFile(const QString& path);
    // Back to the default source (keyring, else the default key file); forgets the key in memory.
    static void reset();

    // The default key file.
    static QString defaultKeyFile();
};
