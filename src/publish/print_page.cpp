/*
 * Builds the day's printable page for one racecourse and adds each race's block to it through
 * WriteKeyedBuilt, keyed by the day key rather than the RaceID. The builder writes the HTML head
 * and site top only when called fresh. It adds the race block only when HasRankOne holds. It
 * writes the closing tags only when called not fresh for race number 12. PubRaceNo and the other
 * publishing strings are read but not set here, so SetPublishingStrings must already have run for
 * this race.
 */
#include "publish/print_page.h"

#include "prediction/code_table.h"
#include "publish/character_references.h"
#include "publish/export_text.h"
#include "publish/publish_files.h"
#include "publish/web_sections.h"

namespace rw::publish {

void WritePrintPage(prediction::RunState& s) {
    const RaceKey k = RaceKeyOf(s);
    // The form-4 course name goes into the headings; the form-6 name, lowered, names the file and
    // the race links.
    const QByteArray course = prediction::CourseName(s.CodeTable, k.course, 4);
    const QByteArray latin = LowerLatin(prediction::CourseName(s.CodeTable, k.course, 6));
    const auto& p = s.PublishingStrings;
    WriteKeyedBuilt(s.LastPrintKey, keyText(k.dayKey()), PrintPageFile(k.date(), latin),
                    WithCharacterReferences([&](QByteArray& out, bool fresh) {
                        TextLines w(out);
                        if (fresh) {
                            w.lineThenEmpty("<!DOCTYPE html>");
                            w.line("<html>");
                            w.line("<head>");
                            w.line("<meta charset=\"UTF-8\">");
                            w.line("<link rel=\"stylesheet\" type=\"text/css\" href=\"../css/common.css\">");
                            w.line("</head>");
                            AppendSiteTop(w, s, k, course, WebOutput::Print);
                        }
                        if (HasRankOne(s)) AppendRaceMain(w, s, k, latin);
                        if (!fresh && Int16Number(p.PubRaceNo, "レース番号") == 12) {
                            w.lineThenEmpty("<!--// maincol--></div>");
                            w.line("        </div><!--// container-->");
                            w.lineThenEmpty("    </div><!--// container_bk-->");
                            AppendFooter(w);
                            w.lineThenEmpty("</div><!--// wraptop-->");
                            w.line("</body>");
                            w.line("</html>");
                        }
                    }));
}

}  // namespace rw::publish
