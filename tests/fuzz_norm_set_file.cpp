// libFuzzer target for the firm's norm file reader: arbitrary bytes into normSetFromCsv. Nothing
// may crash or hang; every figure of the set it gives reads with the number rules and is not
// negative; the set writes to bytes that read back to the same records with nothing refused, and
// write again to the same bytes.
#include "files/norm_set_file.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const NormImport taken = normSetFromCsv(bytes);
    if (taken.set.records().size() != NormSet::builtIn().records().size())
        std::abort();
    for (const NormRecord &r : taken.set.records())
        if (taken.set.figure(r.calculator, r.choice,
                std::u16string_view(
                    reinterpret_cast<const char16_t *>(r.key.utf16()), std::size_t(r.key.size())))
            < 0)
            std::abort();
    const QByteArray written = normSetCsv(taken.set);
    const NormImport again = normSetFromCsv(written);
    if (again.refusedCount != 0 || again.set.records() != taken.set.records()
        || normSetCsv(again.set) != written)
        std::abort();
    return 0;
}
