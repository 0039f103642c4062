#include "net/RsaKey.h"

#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/params.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

#include <algorithm>

#include <vector>

RsaKeyPair::~RsaKeyPair() { Reset(); }

void RsaKeyPair::Reset() {
    if (key_) {
        EVP_PKEY_free(key_);
        key_ = nullptr;
    }
}

bool RsaKeyPair::Generate() {
    Reset();
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    BIGNUM* e = BN_new();
    bool ok = ctx && e && BN_set_word(e, kExponent) == 1 && EVP_PKEY_keygen_init(ctx) == 1 &&
              EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, kBits) == 1 && EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, e) == 1 &&
              EVP_PKEY_generate(ctx, &key_) == 1;
    BN_free(e);
    EVP_PKEY_CTX_free(ctx);
    if (!ok) Reset();
    return ok;
}

size_t RsaKeyPair::PublicDer(unsigned char* out, size_t capacity) const {
    if (!key_ || !out) return 0;
    int len = i2d_PublicKey(key_, nullptr);
    if (len <= 0 || size_t(len) > capacity) return 0;
    unsigned char* p = out;
    return i2d_PublicKey(key_, &p) == len ? size_t(len) : 0;
}

int RsaKeyPair::Decrypt(const unsigned char* in, size_t in_length, unsigned char* out, size_t capacity) const {
    if (!key_ || !in || !out) return -1;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_pkey(nullptr, key_, nullptr);
    if (!ctx) return -1;
    int result = -1;
    if (EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1) {
        // Newer OpenSSL answers a bad block with a made-up plain text instead of an
        // error; the exchange wants the error. Older versions ignore the setting.
        unsigned int no = 0;
        OSSL_PARAM params[] = {OSSL_PARAM_construct_uint("implicit-rejection", &no), OSSL_PARAM_construct_end()};
        EVP_PKEY_CTX_set_params(ctx, params);
        size_t need = 0;
        if (EVP_PKEY_decrypt(ctx, nullptr, &need, in, in_length) == 1 && need > 0) {
            std::vector<unsigned char> tmp(need);
            size_t got = need;
            if (EVP_PKEY_decrypt(ctx, tmp.data(), &got, in, in_length) == 1 && got <= capacity) {
                std::copy(tmp.begin(), tmp.begin() + long(got), out);
                result = int(got);
            }
            OPENSSL_cleanse(tmp.data(), tmp.size());
        }
    }
    EVP_PKEY_CTX_free(ctx);
    return result;
}
