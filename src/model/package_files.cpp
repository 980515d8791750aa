/*
 * Maps a surface to its file-name word, its display name and its six model file names in the
 * package folder. Each file name is built from an optional "QA1", the word, a kind and one shared
 * suffix.
 */
#include "model/package_files.h"

#include "common/paths.h"

namespace rw::model {

QString SurfaceWord(Surface s) {
    switch (s) {
    case Surface::Turf: return QStringLiteral("Siba");
    case Surface::Dirt: return QStringLiteral("Dirt");
    case Surface::Jump: return QStringLiteral("Shog");
    }
    // Reached only for a value outside the three enumerators.
    return {};
}

QString SurfaceName(Surface s) {
    switch (s) {
    case Surface::Turf: return QString::fromUtf8("芝");
    case Surface::Dirt: return QString::fromUtf8("ダート");
    case Surface::Jump: return QString::fromUtf8("障害");
    }
    return {};
}

ModelFileNames ModelFiles(Surface s) {
    const QString w = SurfaceWord(s);
    const QString period = QStringLiteral("201401N2018.dat");
    auto file = [&](const QString& name) { return inFolder(kPackageFolder, name + period); };
    ModelFileNames f;
    f.totalData = file(QStringLiteral("QA1") + w + QStringLiteral("TotalData"));
    f.codes = file(w + QStringLiteral("ItemCategory"));
    f.soha = file(QStringLiteral("QA1") + w + QStringLiteral("SohaWeightData"));
    // The jump model has one weight file, so all three weight names point at it.
    if (s == Surface::Jump) {
        f.agari = f.soha;
        f.pace = f.soha;
    } else {
        f.agari = file(QStringLiteral("QA1") + w + QStringLiteral("AgariWeightData"));
        f.pace = file(QStringLiteral("QA1") + w + QStringLiteral("PaceWeightData"));
    }
    f.sampleCounts = file(w + QStringLiteral("ItemCategoryCount"));
    return f;
}

}  // namespace rw::model
