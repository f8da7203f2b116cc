/*
 * Returns a single list of the command words, built once as a function-local static on the first
 * call, so every caller gets a reference to the same list in the same fixed order.
 */
#include "core/command_words.h"

const QStringList &commandWords() {
    static const QStringList words{
        QStringLiteral("ZPOF"), QStringLiteral("ZFFF"), QStringLiteral("ZVOF"), QStringLiteral("ZVFF"),
        QStringLiteral("ZFAL"), QStringLiteral("ZEPT"), QStringLiteral("ZNOV"), QStringLiteral("ZVIF"),
        QStringLiteral("ZREC"), QStringLiteral("ZVIP"), QStringLiteral("ZTAM"), QStringLiteral("ZLEV"),
        QStringLiteral("ZKRV"), QStringLiteral("ZMIK"), QStringLiteral("ZFRT"), QStringLiteral("ZPRN"),
        QStringLiteral("ZGFF"), QStringLiteral("ZPFI"), QStringLiteral("ZCSV"), QStringLiteral("ZNDK"),
        QStringLiteral("ZINC"), QStringLiteral("ZMBF"),
    };
    return words;
}
