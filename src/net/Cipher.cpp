#include "net/Cipher.h"

#include <algorithm>

#include <openssl/crypto.h>
#include <openssl/evp.h>

namespace {

bool InitContext(CipherSchedule& s, const unsigned char* key, bool encrypting) {
    if (!s.ctx) s.ctx = EVP_CIPHER_CTX_new();
    if (!s.ctx) return false;
    s.encrypting = encrypting;
    s.keyed = EVP_CipherInit_ex(s.ctx, EVP_aes_256_ecb(), nullptr, key, nullptr, encrypting ? 1 : 0) == 1 &&
              EVP_CIPHER_CTX_set_padding(s.ctx, 0) == 1;
    return s.keyed;
}

void RunBlocks(CipherSchedule& s, unsigned char* data, size_t length) {
    length -= length % kCipherBlock;
    if (!s.keyed || length == 0) return;
    int out = 0;
    EVP_CipherUpdate(s.ctx, data, &out, data, int(length));
}

}  // namespace

bool AesSetKeys(const unsigned char* key, CipherSchedule& enc, CipherSchedule& dec) {
    bool a = InitContext(enc, key, true);
    bool b = InitContext(dec, key, false);
    return a && b;
}

void AesEncryptBlocks(CipherSchedule& enc, unsigned char* data, size_t length) {
    if (enc.encrypting) RunBlocks(enc, data, length);
}

void AesDecryptBlocks(CipherSchedule& dec, unsigned char* data, size_t length) {
    if (!dec.encrypting) RunBlocks(dec, data, length);
}

void ClearSchedule(CipherSchedule& schedule) {
    if (schedule.ctx) {
        EVP_CIPHER_CTX_free(schedule.ctx);
        schedule.ctx = nullptr;
    }
    OPENSSL_cleanse(schedule.area, sizeof schedule.area);
    schedule.keyed = false;
}

int BuiltinSetKey(const unsigned char* key, int, void* enc_schedule, void* dec_schedule) {
    if (!key || !enc_schedule || !dec_schedule) return -1;
    return AesSetKeys(key, *static_cast<CipherSchedule*>(enc_schedule), *static_cast<CipherSchedule*>(dec_schedule))
               ? 0
               : -1;
}

void BuiltinEncrypt(const unsigned char* in, unsigned char* out, void* schedule) {
    if (!in || !out || !schedule) return;
    if (in != out) std::copy(in, in + kCipherBlock, out);
    AesEncryptBlocks(*static_cast<CipherSchedule*>(schedule), out, kCipherBlock);
}

void BuiltinDecrypt(const unsigned char* in, unsigned char* out, void* schedule) {
    if (!in || !out || !schedule) return;
    if (in != out) std::copy(in, in + kCipherBlock, out);
    AesDecryptBlocks(*static_cast<CipherSchedule*>(schedule), out, kCipherBlock);
}

CipherModule::CipherModule() = default;

CipherModule::~CipherModule() { Release(); }

bool CipherModule::Load(const std::string& full_path) {
    Release();
    if (!module_.Load(full_path)) return false;
    if (void* p = module_.Symbol("set_key")) set_key = reinterpret_cast<CipherSetKeyFn>(p);
    if (void* p = module_.Symbol("encrypt")) encrypt = reinterpret_cast<CipherBlockFn>(p);
    if (void* p = module_.Symbol("decrypt")) decrypt = reinterpret_cast<CipherBlockFn>(p);
    return true;
}

void CipherModule::Release() {
    set_key = BuiltinSetKey;
    encrypt = BuiltinEncrypt;
    decrypt = BuiltinDecrypt;
    module_.Unload();
}
