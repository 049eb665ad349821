#pragma once

#include <QByteArray>

namespace celvaro {

// AES-128 in ECB mode with PKCS#7 padding, through libcrypto's EVP calls:
// one update with every input byte, then the final step. Used by the
// settings and keys files; the key is 16 bytes (FileKey).
namespace filecipher {

// Cipher bytes, a whole number of 16-byte blocks; empty on a library failure.
QByteArray encrypt(const QByteArray &key, const QByteArray &plain);
// False when the input is not whole blocks or its padding is not valid
// (another key, a changed byte); *plain then holds what the update gave.
bool decrypt(const QByteArray &key, const QByteArray &cipher, QByteArray *plain);

} // namespace filecipher
} // namespace celvaro
