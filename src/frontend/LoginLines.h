// The login lines: the one line (the creation line with a "version" line before
// it) that answers the server's greeting on every connection, for each sender
// and launch mode:
//
//   sender            mode 0                    mode 1                      mode 2
//   login screen      LOGIN account P           -                           -
//   creation screen   version 0                 version 1                   version 1
//                     LOGIN acct P name s A B C LOGIN3 acct ticket ... C    LOGIN2 token name s A B C
//   selection screen  LOGIN acct P N            LOGIN3 acct ticket N        LOGIN2 token N
//   server list       -                         LOGIN3 account ticket       LOGIN2 token
//
// P is the password field (EncipherLoginPassword), N the slot number (index + 1),
// A and B the face and hair numbers (index + 1, + 1000 for sex 2), C the target
// slot. Every line ends with CR LF.
//
// Secrets: the password is kept (it is enciphered again under each connection's
// key) until the front-end screens go or play ends, then wiped; every line
// buffer that held it is wiped once sent. A password field is never sent on a
// connection that the server's greeting left without a cipher.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr size_t kLoginKeySize = 32;
constexpr size_t kPasswordFieldSize = 33;  // 32 hexadecimal digits and the terminator
constexpr size_t kLoginAccountSize = 21;   // 20 bytes and the terminator
constexpr size_t kLoginPasswordSize = 20;  // 19 bytes and the terminator
constexpr size_t kLaunchTicketSize = 200;  // 199 bytes and the terminator
// Room for the longest line of the family (a 299-byte token, a name, numbers).
constexpr size_t kLoginLineSize = 512;

// The reason the player reads when a server's greeting left the link without
// a cipher and the password is kept back: a line of the display-text table,
// this text when the data lacks it.
constexpr int kPlainLinkLine = 2396;
constexpr const char* kPlainLinkDefault =
    "This server offers no encryption: the password was not sent. Choose another server.";
// Whether the login line of the current launch mode carries the password
// (launch mode 0; the launcher's lines carry its ticket or token).
bool LoginLineCarriesPassword();
// Whether a password may go out on the current link: not over one the greeting
// left without a cipher, unless the player allows it ([LOGIN]
// AllowPlainPassword=1 in vd.ini).
bool PasswordMayTravel();

// The password of the last login (launch mode 0) and the launcher ticket's "/V:"
// part (launch mode 1).
extern char g_loginPassword[kLoginPasswordSize];
extern char g_launchTicket[kLaunchTicketSize];
// Wipes the stored password (end of play, the front-end screens gone, exit).
void WipeLoginPassword();

// The password field: the first 16 bytes of the password (zero-filled) as one
// AES-256 block enciphered under the key, whose bytes are taken in groups of four
// with each group reversed; 32 upper-case hexadecimal digits into `out`. False
// (out empty) when the cipher failed.
bool EncipherLoginPassword(const char* password, const uint8_t* key, char* out);

// The launcher token's parts in launch mode 1: "/N:" account and "/V:" ticket
// words (a part given twice keeps its last word). `account` is cleared when an
// "/N:" part is met. False when a word is too long for its field (account 20,
// ticket 199 bytes): nothing should be sent then.
bool ScanLauncherToken(const char* token, char* account, char* ticket);

// The lines. Each returns the length written into `out` (CR LF included), or 0
// when the line does not fit `cap` or the mode has no such line.
int FormatAccountLogin(char* out, size_t cap, const char* account, const char* field);
int FormatSlotLogin(char* out, size_t cap, int mode, const char* account, const char* secret, int slotNumber);
int FormatCreateLogin(char* out, size_t cap, int mode, const char* account, const char* secret, const char* name,
                      int sex, int face, int hair, int targetSlot);
int FormatVersionLine(char* out, size_t cap, int mode);
int FormatLauncherLogin(char* out, size_t cap, int mode, const char* account, const char* ticket, const char* token);
// The face and hair numbers of the creation line.
int FaceNumber(int sex, int face);
int HairNumber(int sex, int hair);

// The senders: build the line from the stored values and the current launch
// mode, send it and wipe it. They return 1 when the line was queued. A login
// that would carry the password over a connection without cipher is refused
// with a notice.
// Launch mode 0 login screen: stores the account and password, sends LOGIN.
int SendAccountLogin(const char* account, const char* password);
// Selection screen: the slot login for slot index 0..5 (-1: nothing).
int SendSlotLoginLine(int slotIndex);
// Creation screen: "version" and the creation line; an empty name or one longer
// than 12 bytes gives its notice and sends nothing.
int SendCreateLoginLines(const char* name, int sex, int face, int hair, int targetSlot);
// Server list, launch modes 1 and 2: the launcher line (account and ticket are
// stored from the token in mode 1).
int SendLauncherLoginLine();
