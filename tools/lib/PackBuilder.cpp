#include "PackBuilder.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

#include "PictureIo.h"
#include "ZipWriter.h"

namespace fs = std::filesystem;

namespace {

bool Fail(std::string* err, const std::string& msg) {
    if (err) *err = msg;
    return false;
}

}  // namespace

bool PackBuilder::AddFolder(const std::string& folder, ZipWriter& zip, std::string* err, const std::string& skipPath) {
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) return Fail(err, folder + ": no such folder");
    fs::path root = fs::weakly_canonical(folder, ec);
    if (ec) return Fail(err, folder + ": " + ec.message());
    fs::path skip;
    if (!skipPath.empty()) skip = fs::weakly_canonical(skipPath, ec);
    ec.clear();

    std::vector<std::pair<std::string, fs::path>> files;  // member name, file
    fs::recursive_directory_iterator it(root, fs::directory_options::none, ec), end;
    if (ec) return Fail(err, folder + ": " + ec.message());
    for (; it != end; it.increment(ec)) {
        if (ec) return Fail(err, folder + ": " + ec.message());
        std::error_code fe;
        if (!it->is_regular_file(fe)) continue;
        fs::path p = it->path();
        if (!skip.empty() && fs::weakly_canonical(p, fe) == skip) continue;
        std::string name = p.lexically_relative(root).generic_string();
        if (name.empty() || name.starts_with("..")) continue;
        files.emplace_back(std::move(name), std::move(p));
    }
    if (ec) return Fail(err, folder + ": " + ec.message());
    if (files.empty()) return Fail(err, folder + ": the folder holds no files");
    std::sort(files.begin(), files.end());
    for (const auto& [name, path] : files) {
        Bytes data;
        if (!ReadFileBytes(path.string(), data, err)) return false;
        if (!zip.Add(name, data)) return Fail(err, name + ": cannot be added to the pack");
    }
    return true;
}

bool PackBuilder::Build(const std::string& folder, Bytes& out, std::string* err) {
    out.clear();
    ZipWriter zip;
    if (!AddFolder(folder, zip, err)) return false;
    out = zip.Finish();
    return true;
}

bool PackBuilder::BuildFile(const std::string& folder, const std::string& outPath, std::string* err) {
    ZipWriter zip;
    if (!AddFolder(folder, zip, err, outPath)) return false;
    if (!zip.WriteFile(outPath)) return Fail(err, outPath + ": cannot write the pack");
    return true;
}
