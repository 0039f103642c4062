// The RSA key pair of one key exchange: 512 bits, public exponent 65537, the public
// half as DER RSAPublicKey, PKCS#1 v1.5 private decryption.
#pragma once
#include <cstddef>
#include <cstdint>

typedef struct evp_pkey_st EVP_PKEY;

class RsaKeyPair {
public:
    static constexpr int kBits = 512;
    static constexpr unsigned long kExponent = 65537;
    // The DER RSAPublicKey of a 512-bit key: 30 48 02 41 00, modulus, 02 03 01 00 01.
    static constexpr size_t kPublicDerSize = 74;

    RsaKeyPair() = default;
    ~RsaKeyPair();
    RsaKeyPair(const RsaKeyPair&) = delete;
    RsaKeyPair& operator=(const RsaKeyPair&) = delete;

    // Makes a fresh key pair (dropping any held one). False on failure.
    bool Generate();
    // Writes the DER RSAPublicKey into `out`; returns its length, 0 on failure or
    // when it does not fit.
    size_t PublicDer(unsigned char* out, size_t capacity) const;
    // PKCS#1 v1.5 private decryption. Returns the plain length, or -1 when the
    // block does not decrypt or the result does not fit `capacity`.
    int Decrypt(const unsigned char* in, size_t in_length, unsigned char* out, size_t capacity) const;
    void Reset();
    bool IsSet() const { return key_ != nullptr; }
    EVP_PKEY* Key() const { return key_; }

private:
    EVP_PKEY* key_ = nullptr;
};
