#include "frontend/LoginLines.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include "core/Config.h"
#include "core/DisplayText.h"
#include "core/TextLine.h"
#include "core/TextTable.h"
#include "core/Utf8.h"
#include "frontend/FrontEndHooks.h"
#include "net/NetLink.h"
#include "net/SendLine.h"
#include "platform/Profile.h"
#include "scene/ScreenShell.h"
#include "ui/NoticeBanner.h"

namespace {

// Wipes the stored password when the program ends.
struct PasswordWipe {
    ~PasswordWipe() { WipeLoginPassword(); }
} g_passwordWipe;

constexpr int kMaxCreateName = 12;  // as the server counts (ServerTextWidth)
constexpr int kEmptyNameLine = 1935;
constexpr int kLongNameLine = 1936;
constexpr const char* kLongTokenNotice = "登录参数过长，无法登录";

void ShowNotice(const char* text) {
    if (NoticeBanner* banner = ShellBanner(); banner && text) banner->Show(text);
}

// The line's length when snprintf wrote it whole, else 0.
int Fitted(int n, size_t cap) { return (n > 0 && size_t(n) < cap) ? n : 0; }

// Sends a line and wipes it: login lines carry secrets.
// The connection's login key serves this one line: once it is sent the key goes
// too (the next connection's greeting brings a new one).
int SendAndWipe(char* line, int length) {
    int sent = length > 0 ? SendLine(line, length) : 0;
    OPENSSL_cleanse(line, kLoginLineSize);
    if (sent && g_screenShell) g_screenShell->WipeLoginKey();
    if (sent && g_net) g_net->AwaitAnswer();  // the server has its time to answer
    return sent;
}

// True when the connection's greeting chose plain traffic.
bool LinkWithoutCipher() { return g_net && g_net->State() == HandshakePlain; }

// [LOGIN] AllowPlainPassword=1: the player accepts sending the password over a
// link without a cipher.
bool PlainPasswordAllowed() {
    return GetPrivateProfileIntA("LOGIN", "AllowPlainPassword", 0, g_iniFileName.c_str()) == 1;
}

const uint8_t* LoginKey() { return g_screenShell ? g_screenShell->login_key : nullptr; }

char* LoginAccount() { return g_screenShell ? g_screenShell->account_name : nullptr; }

// The account the later lines reuse ("" without a screen shell).
const char* StoredAccount() {
    const char* a = LoginAccount();
    return a ? a : "";
}

// The password field of the stored password under the current key; false (and
// a notice) when it must not or cannot be made.
bool StoredPasswordField(char* field) {
    // A secret is never sent in the clear unless the player allows it in vd.ini
    // (the greeting's handler tells the player and ends the step).
    if (!PasswordMayTravel()) return false;
    // No key (none came, or it served its line already): no field.
    const uint8_t* key = LoginKey();
    if (!key || std::all_of(key, key + kLoginKeySize, [](uint8_t b) { return b == 0; })) return false;
    return EncipherLoginPassword(g_loginPassword, key, field);
}

// Copies a word of `len` bytes into a field of `cap` bytes; false when it does
// not fit.
bool TakeWord(char* dst, size_t cap, const char* word, size_t len) {
    if (len >= cap) return false;
    std::memset(dst, 0, cap);
    std::memcpy(dst, word, len);
    return true;
}

}  // namespace

bool LoginLineCarriesPassword() { return LaunchMode() == 0; }

bool PasswordMayTravel() { return !LinkWithoutCipher() || PlainPasswordAllowed(); }

char g_loginPassword[kLoginPasswordSize] = {};
char g_launchTicket[kLaunchTicketSize] = {};

void WipeLoginPassword() { OPENSSL_cleanse(g_loginPassword, sizeof g_loginPassword); }

bool EncipherLoginPassword(const char* password, const uint8_t* key, char* out) {
    out[0] = 0;
    if (!key) return false;
    uint8_t block[40] = {};
    if (password) std::memcpy(block, password, strnlen(password, sizeof block));
    uint8_t k[kLoginKeySize];
    for (int g = 0; g < 8; ++g)
        for (int j = 0; j < 4; ++j) k[4 * g + j] = key[4 * g + 3 - j];
    uint8_t sealed[32] = {};
    int len = 0, tail = 0;
    bool ok = false;
    if (EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new()) {
        ok = EVP_EncryptInit_ex(ctx, EVP_aes_256_ecb(), nullptr, k, nullptr) == 1 &&
             EVP_CIPHER_CTX_set_padding(ctx, 0) == 1 && EVP_EncryptUpdate(ctx, sealed, &len, block, 16) == 1 &&
             EVP_EncryptFinal_ex(ctx, sealed + len, &tail) == 1 && len + tail == 16;
        EVP_CIPHER_CTX_free(ctx);
    }
    if (ok) {
        static constexpr char kHex[] = "0123456789ABCDEF";
        for (int i = 0; i < 16; ++i) {
            out[2 * i] = kHex[sealed[i] >> 4];
            out[2 * i + 1] = kHex[sealed[i] & 15];
        }
        out[32] = 0;
    }
    OPENSSL_cleanse(block, sizeof block);
    OPENSSL_cleanse(k, sizeof k);
    OPENSSL_cleanse(sealed, sizeof sealed);
    return ok;
}

bool ScanLauncherToken(const char* token, char* account, char* ticket) {
    const size_t len = std::strlen(token);
    size_t i = 0;
    while (i < len) {
        if (token[i] != '/' || i + 2 >= len || token[i + 2] != ':') {
            ++i;
            continue;
        }
        const char part = token[i + 1];
        if (part != 'N' && part != 'V') {
            ++i;
            continue;
        }
        // One word as "%s" reads it: leading white space skipped, up to the next.
        size_t start = i + 3;
        while (start < len && std::isspace(uint8_t(token[start]))) ++start;
        size_t end = start;
        while (end < len && !std::isspace(uint8_t(token[end]))) ++end;
        if (part == 'N') {
            std::memset(account, 0, kLoginAccountSize);
            if (!TakeWord(account, kLoginAccountSize, token + start, end - start)) return false;
        } else if (!TakeWord(ticket, kLaunchTicketSize, token + start, end - start)) {
            return false;
        }
        // The scan goes on the word's length past the part's ':', as the
        // launcher's own reader counts it (skipped blanks not included).
        i += 3 + (end - start);
    }
    return true;
}

int FaceNumber(int sex, int face) { return face + 1 + (sex == 2 ? 1000 : 0); }
int HairNumber(int sex, int hair) { return hair + 1 + (sex == 2 ? 1000 : 0); }

int FormatAccountLogin(char* out, size_t cap, const char* account, const char* field) {
    return Fitted(std::snprintf(out, cap, "LOGIN %s %s\r\n", account, field), cap);
}

int FormatSlotLogin(char* out, size_t cap, int mode, const char* account, const char* secret, int slotNumber) {
    switch (mode) {
        case 0: return Fitted(std::snprintf(out, cap, "LOGIN %s %s %d\r\n", account, secret, slotNumber), cap);
        case 1: return Fitted(std::snprintf(out, cap, "LOGIN3 %s %s %d\r\n", account, secret, slotNumber), cap);
        case 2: return Fitted(std::snprintf(out, cap, "LOGIN2 %s %d\r\n", secret, slotNumber), cap);
        default: return 0;
    }
}

int FormatCreateLogin(char* out, size_t cap, int mode, const char* account, const char* secret, const char* name,
                      int sex, int face, int hair, int targetSlot) {
    const int a = FaceNumber(sex, face), b = HairNumber(sex, hair);
    switch (mode) {
        case 0:
            return Fitted(
                std::snprintf(out, cap, "LOGIN %s %s %s %d %d %d %d\r\n", account, secret, name, sex, a, b, targetSlot),
                cap);
        case 1:
            return Fitted(std::snprintf(out, cap, "LOGIN3 %s %s %s %d %d %d %d\r\n", account, secret, name, sex, a, b,
                                        targetSlot),
                          cap);
        case 2:
            return Fitted(std::snprintf(out, cap, "LOGIN2 %s %s %d %d %d %d\r\n", secret, name, sex, a, b, targetSlot),
                          cap);
        default: return 0;
    }
}

int FormatVersionLine(char* out, size_t cap, int mode) {
    if (mode < 0 || mode > 2) return 0;
    return Fitted(std::snprintf(out, cap, "version %d\r\n", mode == 0 ? 0 : 1), cap);
}

int FormatLauncherLogin(char* out, size_t cap, int mode, const char* account, const char* ticket, const char* token) {
    switch (mode) {
        case 1: return Fitted(std::snprintf(out, cap, "LOGIN3 %s %s\r\n", account, ticket), cap);
        case 2: return Fitted(std::snprintf(out, cap, "LOGIN2 %s\r\n", token), cap);
        default: return 0;
    }
}

int SendAccountLogin(const char* account, const char* password) {
    if (!account || !password) return 0;
    if (char* stored = LoginAccount()) {
        std::memset(stored, 0, kLoginAccountSize);
        std::memcpy(stored, account, strnlen(account, kLoginAccountSize - 1));
    }
    WipeLoginPassword();
    std::memcpy(g_loginPassword, password, strnlen(password, kLoginPasswordSize - 1));
    char field[kPasswordFieldSize] = {};
    if (!StoredPasswordField(field)) return 0;
    char line[kLoginLineSize] = {};
    int n = FormatAccountLogin(line, sizeof line, account, field);
    OPENSSL_cleanse(field, sizeof field);
    return SendAndWipe(line, n);
}

int SendSlotLoginLine(int slotIndex) {
    if (slotIndex < 0) return 0;
    const int mode = LaunchMode();
    char secret[kPasswordFieldSize] = {};
    const char* s = secret;
    if (mode == 0) {
        if (!StoredPasswordField(secret)) return 0;
    } else {
        s = mode == 1 ? g_launchTicket : LaunchToken();
    }
    char line[kLoginLineSize] = {};
    int n = FormatSlotLogin(line, sizeof line, mode, StoredAccount(), s, slotIndex + 1);
    // The world's records follow this line: the game object is there first.
    if (n > 0) FrontEndEnterWorld(-1);
    OPENSSL_cleanse(secret, sizeof secret);
    const int sent = SendAndWipe(line, n);
    if (sent && g_net) g_net->phase = NetLink::Phase::World;  // the world's records may come now
    return sent;
}

int SendCreateLoginLines(const char* name, int sex, int face, int hair, int targetSlot) {
    if (!name || !*name) {
        ShowNotice(GetTextLineOr(kEmptyNameLine, "请输入角色名"));
        return 0;
    }
    if (ServerTextWidth(name) > size_t(kMaxCreateName)) {
        ShowNotice(GetTextLineOr(kLongNameLine, "角色名过长"));
        return 0;
    }
    const int mode = LaunchMode();
    char secret[kPasswordFieldSize] = {};
    const char* s = secret;
    if (mode == 0) {
        if (!StoredPasswordField(secret)) return 0;
    } else {
        s = mode == 1 ? g_launchTicket : LaunchToken();
    }
    char version[32] = {};
    char line[kLoginLineSize] = {};
    const int vn = FormatVersionLine(version, sizeof version, mode);
    const int n = FormatCreateLogin(line, sizeof line, mode, StoredAccount(), s, name, sex, face, hair, targetSlot);
    OPENSSL_cleanse(secret, sizeof secret);
    if (vn == 0 || n == 0) {
        OPENSSL_cleanse(line, sizeof line);
        return 0;
    }
    SendLine(version, vn);
    return SendAndWipe(line, n);
}

int SendLauncherLoginLine() {
    const int mode = LaunchMode();
    if (mode != 1 && mode != 2) return 0;
    std::memset(g_launchTicket, 0, sizeof g_launchTicket);
    const char* token = LaunchToken();
    char account[kLoginAccountSize] = {};
    if (char* stored = LoginAccount()) std::memcpy(account, stored, kLoginAccountSize - 1);
    if (mode == 1) {
        if (!ScanLauncherToken(token, account, g_launchTicket)) {
            std::memset(g_launchTicket, 0, sizeof g_launchTicket);
            ShowNotice(DisplayText(kLongTokenNotice));
            return 0;
        }
        if (char* stored = LoginAccount()) std::memcpy(stored, account, kLoginAccountSize);
    }
    char line[kLoginLineSize] = {};
    const int n = FormatLauncherLogin(line, sizeof line, mode, account, g_launchTicket, token);
    return SendAndWipe(line, n);
}
