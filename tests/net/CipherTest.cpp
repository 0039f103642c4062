#include <gtest/gtest.h>

#include <dlfcn.h>
#include <cstring>

#include <openssl/evp.h>
#include <vector>

#include "TestServer.h"
#include "net/Cipher.h"
#include "net/RsaKey.h"

namespace {

TEST(CipherModule, OnlyAFullPathIsLoadedAndAMissingModuleLeavesTheBuiltins) {
    CipherModule m;
    for (const char* path : {"code.so", "./code.so", "", "/nonexistent/folder/code.so"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(m.Load(path));
        EXPECT_FALSE(m.IsLoaded());
        EXPECT_FALSE(m.HasModuleSetKey());
        EXPECT_FALSE(m.HasModuleEncrypt());
        EXPECT_FALSE(m.HasModuleDecrypt());
    }
}

TEST(CipherModule, ModuleWithoutTheExportsKeepsEveryBuiltin) {
    // A real shared object that exports none of the three names (the C library
    // it depends on must not lend its own).
    Dl_info info{};
    ASSERT_NE(dladdr(reinterpret_cast<void*>(&EVP_aes_256_ecb), &info), 0);
    ASSERT_NE(info.dli_fname, nullptr);
    ASSERT_EQ(info.dli_fname[0], '/');
    CipherModule m;
    EXPECT_TRUE(m.Load(info.dli_fname));
    EXPECT_TRUE(m.IsLoaded());
    EXPECT_FALSE(m.HasModuleSetKey());
    EXPECT_FALSE(m.HasModuleEncrypt());
    EXPECT_FALSE(m.HasModuleDecrypt());
    m.Release();
    EXPECT_FALSE(m.IsLoaded());
}

TEST(Cipher, BuiltinEntryPointsAreAes256Ecb) {
    std::vector<uint8_t> key(32);
    for (size_t i = 0; i < 32; ++i) key[i] = uint8_t(i);
    CipherSchedule enc, dec;
    ASSERT_EQ(BuiltinSetKey(key.data(), -5, &enc, &dec), 0);
    // FIPS-197 appendix C.3: AES-256 of 00112233...eeff under 000102...1f.
    std::vector<uint8_t> block = TestServer::FromHex("00112233445566778899aabbccddeeff");
    BuiltinEncrypt(block.data(), block.data(), &enc);
    EXPECT_EQ(block, TestServer::FromHex("8ea2b7ca516745bfeafc49904b496089"));
    BuiltinDecrypt(block.data(), block.data(), &dec);
    EXPECT_EQ(block, TestServer::FromHex("00112233445566778899aabbccddeeff"));
    ClearSchedule(enc);
    ClearSchedule(dec);
    // Without a key the blocks stay as they are.
    BuiltinEncrypt(block.data(), block.data(), &enc);
    EXPECT_EQ(block, TestServer::FromHex("00112233445566778899aabbccddeeff"));
}

TEST(RsaKeyPair, PublicDerLayoutAndPkcs1RoundTrip) {
    RsaKeyPair pair;
    ASSERT_TRUE(pair.Generate());
    unsigned char der[512];
    ASSERT_EQ(pair.PublicDer(der, sizeof der), RsaKeyPair::kPublicDerSize);
    EXPECT_EQ(std::vector<uint8_t>(der, der + 5), TestServer::FromHex("3048024100"));
    EXPECT_EQ(std::vector<uint8_t>(der + 69, der + 74), TestServer::FromHex("0203010001"));
    EXPECT_EQ(pair.PublicDer(der, 73), 0u);

    std::vector<uint8_t> secret(32, 0x77);
    std::vector<uint8_t> block = TestServer::KeyBlockFor(der, secret, 1);
    ASSERT_EQ(block.size(), 65u);
    unsigned char out[64];
    EXPECT_EQ(pair.Decrypt(block.data(), 64, out, sizeof out), 32);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 32), secret);
    EXPECT_EQ(pair.Decrypt(block.data(), 64, out, 16), -1);  // does not fit
    std::vector<uint8_t> junk(64, 0x11);
    EXPECT_EQ(pair.Decrypt(junk.data(), 64, out, sizeof out), -1);
}

}  // namespace
