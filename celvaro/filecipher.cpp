/*
 * Both public functions go through run(), which builds a fresh EVP context for each call, so no
 * cipher state passes from one call to the next.
 */
#include "celvaro/filecipher.h"

#include <openssl/evp.h>

#include <memory>

namespace celvaro::filecipher {
namespace {

constexpr int kBlock = 16;

using Context = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// One pass over input; *out holds the update's bytes and, when the final
// step succeeds, the bytes it wrote behind them.
bool run(bool encrypting, const QByteArray &key, const QByteArray &input, QByteArray *out)
{
    // Cleared first, so a key of the wrong size or a failed setup leaves an empty result and not
    // the caller's old bytes.
    out->clear();
    if (key.size() != kBlock)
        return false;
    Context ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx)
        return false;
    const auto *k = reinterpret_cast<const unsigned char *>(key.constData());
    const int ok = encrypting ? EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, k, nullptr)
                              : EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, k, nullptr);
    if (ok != 1)
        return false;
    // Room for the input and one block of padding.
    QByteArray buffer(input.size() + kBlock, '\0');
    auto *o = reinterpret_cast<unsigned char *>(buffer.data());
    const auto *in = reinterpret_cast<const unsigned char *>(input.constData());
    int first = 0;
    const int updated = encrypting ? EVP_EncryptUpdate(ctx.get(), o, &first, in, input.size())
                                   : EVP_DecryptUpdate(ctx.get(), o, &first, in, input.size());
    if (updated != 1)
        return false;
    // The final step writes right behind the update's bytes: encrypting 576 bytes gives first =
    // 576 and second = 16, a whole block of padding.
    int second = 0;
    const int finished = encrypting ? EVP_EncryptFinal_ex(ctx.get(), o + first, &second)
                                    : EVP_DecryptFinal_ex(ctx.get(), o + first, &second);
    // While decrypting, the update holds back the last whole block until its padding is checked.
    // 32 cipher bytes with bad padding therefore leave 16 bytes in *out and return false.
    if (finished != 1) {
        *out = buffer.left(first);
        return false;
    }
    *out = buffer.left(first + second);
    return true;
}

} // namespace

QByteArray encrypt(const QByteArray &key, const QByteArray &plain)
{
    QByteArray out;
    if (!run(true, key, plain, &out))
        return QByteArray();
    return out;
}

bool decrypt(const QByteArray &key, const QByteArray &cipher, QByteArray *plain)
{
    return run(false, key, cipher, plain);
}

} // namespace celvaro::filecipher
