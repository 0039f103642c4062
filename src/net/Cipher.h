// The link cipher: 16-byte blocks, each enciphered on its own (ECB), either with the
// built-in AES-256 or with the block cipher of the optional cipher module.
//
// The cipher module is a shared object in the program folder, loaded by full path,
// with three exports:
//   int  set_key(const unsigned char key[32], int key_param, void* enc_schedule, void* dec_schedule);
//   void encrypt(const unsigned char in[16], unsigned char out[16], void* enc_schedule);
//   void decrypt(const unsigned char in[16], unsigned char out[16], void* dec_schedule);
// The schedules it receives are areas of kCipherScheduleArea bytes. Each export that
// is missing (or the whole module) is replaced by the built-in AES-256, which ignores
// the key parameter.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/Module.h"

typedef struct evp_cipher_ctx_st EVP_CIPHER_CTX;

// File name of the cipher module inside the program folder.
inline constexpr const char* kCipherModuleName = "code.so";
// Size of the schedule area handed to the module (room for an AES key schedule).
inline constexpr size_t kCipherScheduleArea = 256;
inline constexpr size_t kCipherBlock = 16;
inline constexpr size_t kSessionKeySize = 32;

// One key schedule. The module sees `area` (the schedule's address is the area's);
// the built-in AES-256 keeps its own context beside it.
struct CipherSchedule {
    alignas(16) unsigned char area[kCipherScheduleArea] = {};
    EVP_CIPHER_CTX* ctx = nullptr;
    bool encrypting = true;
    bool keyed = false;
};

using CipherSetKeyFn = int (*)(const unsigned char* key, int key_param, void* enc_schedule, void* dec_schedule);
using CipherBlockFn = void (*)(const unsigned char* in, unsigned char* out, void* schedule);

// The built-in replacements, with the module's signatures.
int BuiltinSetKey(const unsigned char* key, int key_param, void* enc_schedule, void* dec_schedule);
void BuiltinEncrypt(const unsigned char* in, unsigned char* out, void* schedule);
void BuiltinDecrypt(const unsigned char* in, unsigned char* out, void* schedule);

// AES-256 key set-up of both schedules from a 32-byte key. False when OpenSSL fails.
bool AesSetKeys(const unsigned char* key, CipherSchedule& enc, CipherSchedule& dec);
// Enciphers / deciphers whole 16-byte blocks in place (length a multiple of 16;
// a trailing partial block is left as it is). Without a key nothing is changed.
void AesEncryptBlocks(CipherSchedule& enc, unsigned char* data, size_t length);
void AesDecryptBlocks(CipherSchedule& dec, unsigned char* data, size_t length);
// Frees the built-in context and wipes the area.
void ClearSchedule(CipherSchedule& schedule);

// The three entry points: the module's exports, or the built-ins.
class CipherModule {
public:
    CipherModule();
    ~CipherModule();
    CipherModule(const CipherModule&) = delete;
    CipherModule& operator=(const CipherModule&) = delete;

    // Loads the module at a full path and picks each entry point; a missing file or
    // export leaves the built-in in its place. True when the module loaded.
    bool Load(const std::string& full_path);
    // Clears the entry points back to the built-ins and unloads the module.
    void Release();

    bool IsLoaded() const { return module_.IsLoaded(); }
    bool HasModuleSetKey() const { return set_key != BuiltinSetKey; }
    bool HasModuleEncrypt() const { return encrypt != BuiltinEncrypt; }
    bool HasModuleDecrypt() const { return decrypt != BuiltinDecrypt; }

    CipherSetKeyFn set_key = BuiltinSetKey;
    CipherBlockFn encrypt = BuiltinEncrypt;
    CipherBlockFn decrypt = BuiltinDecrypt;

private:
    Module module_;
};
