// The page's calls into the program: the word list fetched beside the page, files uploaded into the folder.
#include <emscripten.h>

#include <algorithm>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

#include "web/page.h"
#include "web/web_console.h"

// Fetches url into the file at path (in memory); 1 when the server gave it.
EM_ASYNC_JS(int, page_fetch_file, (const char* url, const char* path), {
  try {
    var response = await fetch(UTF8ToString(url));
    if (!response.ok) return 0;
    var bytes = new Uint8Array(await response.arrayBuffer());
    var target = UTF8ToString(path);
    FS.mkdirTree(target.substring(0, target.lastIndexOf('/')));
    FS.writeFile(target, bytes);
    return 1;
  } catch (e) {
    return 0;
  }
});

namespace web {

words::Loaded load_words() {
  // Without the files, the loader finds nothing there and says so, as it does on any machine.
  if (page_fetch_file(kVocabularyUrl, kVocabularyPath)) {
    // A loader that does not look at the vocabulary's place finds it at the system list's.
    const auto places = words::candidate_paths(std::nullopt, "", false);
    if (std::find(places.begin(), places.end(), kVocabularyPath) == places.end()) {
      std::error_code error;
      std::filesystem::create_directories(
          std::filesystem::path(std::string(words::kSystemList)).parent_path(), error);
      std::filesystem::copy_file(kVocabularyPath, std::string(words::kSystemList),
                                 std::filesystem::copy_options::overwrite_existing, error);
    }
  }
  page_fetch_file(kRanksUrl, kRanksPath);
  return words::load_words();
}

}  // namespace web

// Tells the page how upload number id went: an empty message when the file is in.
EM_JS(void, page_upload_done, (int id, const char* message),
      { Module['rlUploadDone'](id, UTF8ToString(message)); });

// The page's Upload: a file's name (UTF-8) and bytes, put into the folder by the program between
// two keys. The answer comes by page_upload_done; 0 when no program runs to take it.
extern "C" EMSCRIPTEN_KEEPALIVE int rl_page_upload(int id, const char* name, const char* bytes, int size) {
  std::string n(name), b(bytes, static_cast<std::size_t>(size));
  return web::post_to_program([id, n = std::move(n), b = std::move(b)] {
    platform::Folder folder(".");
    const std::string message = web::upload(folder, n, b);
    if (message.empty()) web::folder_changed();
    page_upload_done(id, message.c_str());
  })
             ? 1
             : 0;
}
