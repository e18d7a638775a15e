// Makes the user guide that Help > User Guide shows and the package installs:
// the README's sections on the desktop program and on watching evolution,
// and the experiments guide, as one HTML page.
//
//   make_guide README.md docs/experiments.md OUT.html
//
// The Markdown of those pages is plain: headings, paragraphs, lists, code
// blocks (indented or fenced), inline code, bold, links and pictures.
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Works one character at a time, so the & of an entity just written is not escaped again: a<b
// becomes a&lt;b. The double quote is replaced too, because Inline puts the result inside quoted
// attributes.
std::string Escape(const std::string& text)
{
    std::string out;
    for (char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: out += c;
        }
    }
    return out;
}

// Inline Markdown: `code`, **bold**, ![alt](picture) and [text](link).
std::string Inline(const std::string& text)
{
    std::string out;
    // No step here: each branch moves i past what it consumed. A mark without its closing partner
    // falls through to the bottom and is written as an ordinary character.
    for (std::size_t i = 0; i < text.size();) {
        if (text[i] == '`') {
            const std::size_t end = text.find('`', i + 1);
            if (end != std::string::npos) {
                // Escaped rather than passed to Inline, so ** or [ inside code stays as written.
                out += "<code>" + Escape(text.substr(i + 1, end - i - 1)) + "</code>";
                i = end + 1;
                continue;
            }
        }
        if (text.compare(i, 2, "**") == 0) {
            const std::size_t end = text.find("**", i + 2);
            if (end != std::string::npos) {
                // Recursive, so bold text may itself hold code or links.
                out += "<b>" + Inline(text.substr(i + 2, end - i - 2)) + "</b>";
                i = end + 2;
                continue;
            }
        }
        const bool picture = text.compare(i, 2, "![") == 0;
        if (picture || text[i] == '[') {
            const std::size_t open = i + (picture ? 2 : 1);
            const std::size_t close = text.find("](", open);
            // A missing "](" stays npos, since npos + 2 would wrap round to 1 and search from
            // there. For [a](b.md): open 1, close 2, end 8, so the label is "a" and the target the
            // 4 characters from 4, "b.md".
            const std::size_t end = close == std::string::npos ? close : text.find(')', close + 2);
            if (end != std::string::npos) {
                const std::string label = text.substr(open, close - open);
                std::string target = text.substr(close + 2, end - close - 2);
                if (target.rfind("docs/", 0) == 0) {
                    target = target.substr(5); // the pictures lie beside the page
                }
                if (picture) {
                    out += "<img src=\"" + Escape(target) + "\" alt=\"" + Escape(label) + "\">";
                } else if (target.size() > 3 && target.substr(target.size() - 3) == ".md") {
                    out += Inline(label); // the guide holds that page itself
                } else {
                    out += "<a href=\"" + Escape(target) + "\">" + Inline(label) + "</a>";
                }
                i = end + 1;
                continue;
            }
        }
        // Going byte by byte does not harm UTF-8: Escape changes ASCII characters only and passes
        // the other bytes on in order.
        out += Escape(std::string(1, text[i]));
        ++i;
    }
    return out;
}

// A file that cannot be opened gives no lines, just as an empty one does; main reports both as
// unreadable.
std::vector<std::string> Lines(const std::string& path)
{
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    return lines;
}

// The lines of the sections whose headings begin with one of the titles,
// up to the next heading of the same level.
std::vector<std::string> Sections(const std::vector<std::string>& lines, const std::vector<std::string>& titles)
{
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string& line : lines) {
        // The space matters: "### " does not match, so subsections stay with the section that
        // holds them.
        if (line.rfind("## ", 0) == 0) {
            inside = false;
            for (const std::string& title : titles) {
                // A title need only begin the heading text, which starts at column 3 after "## ".
                inside = inside || line.compare(3, title.size(), title) == 0;
            }
        }
        if (inside) {
            out.push_back(line);
        }
    }
    return out;
}

// Goes line by line, gathering wrapped text in paragraph until something ends it; the flags say
// which elements are open. The order of the tests matters, as each kind of line is handled by the
// first test that takes it. All state is local, so one call leaves nothing open for the next.
void Convert(const std::vector<std::string>& lines, std::ostream& html)
{
    std::string paragraph;
    bool list = false;
    bool code = false;
    bool fenced = false;
    bool table = false;
    // The list flag picks <li> or <p>, so it must still describe the pending text when this runs;
    // endList therefore flushes before clearing it.
    auto flush = [&] {
        if (!paragraph.empty()) {
            html << (list ? "<li>" : "<p>") << Inline(paragraph) << (list ? "</li>\n" : "</p>\n");
            paragraph.clear();
        }
    };
    auto endList = [&] {
        flush();
        if (list) {
            html << "</ul>\n";
            list = false;
        }
    };
    for (const std::string& line : lines) {
        // Tested first, so that lines inside a fence are never read as headings, lists or tables.
        // Whatever follows the opening backticks is dropped.
        if (line.rfind("```", 0) == 0) {
            if (!fenced) {
                endList();
                html << "<pre>";
            } else {
                html << "</pre>\n";
            }
            fenced = !fenced;
            continue;
        }
        if (fenced) {
            html << Escape(line) << "\n";
            continue;
        }
        // Within a paragraph or a list, four leading spaces only continue the text and start no
        // code block.
        const bool indented = line.rfind("    ", 0) == 0 && paragraph.empty() && !list;
        if (code && !indented && !line.empty()) {
            html << "</pre>\n";
            code = false;
        }
        // An empty line keeps an indented block open; the first unindented line with text closes
        // it above.
        if (indented || (code && line.empty())) {
            if (!code) {
                html << "<pre>";
                code = true;
            }
            // An empty line has no indent to cut, and substr(4) would throw on it.
            html << Escape(line.size() >= 4 ? line.substr(4) : std::string()) << "\n";
            continue;
        }
        // Ends the pending item but not the list, so items set apart by empty lines share one
        // <ul>.
        if (line.empty()) {
            flush();
            if (table) {
                html << "</table>\n";
                table = false;
            }
            continue;
        }
        std::size_t level = 0;
        while (level < line.size() && line[level] == '#') {
            ++level;
        }
        // For "### Title" level is 3 and the text starts at 4; "#tag" has no space after the marks
        // and stays text.
        if (level > 0 && level < line.size() && line[level] == ' ') {
            endList();
            html << "<h" << level << ">" << Inline(line.substr(level + 1)) << "</h" << level << ">\n";
            continue;
        }
        if (line.rfind("- ", 0) == 0 || line.rfind("* ", 0) == 0) {
            // Writes the previous item, or a paragraph before the list; the latter must go out as
            // <p> before list is set.
            flush();
            if (!list) {
                html << "<ul>\n";
                list = true;
            }
            // Held back rather than written, so that the item's wrapped lines can join it.
            paragraph = line.substr(2);
            continue;
        }
        if (line.rfind("|", 0) == 0) {
            endList();
            if (line.find("---") != std::string::npos) {
                continue; // the line under a table's heading
            }
            if (!table) {
                html << "<table>\n";
                table = true;
            }
            html << "<tr>";
            std::size_t from = 1;
            // A cell is what lies before each next bar: "| a | b |" has bars at 4 and 8 after the
            // first, giving "a" and "b". Text after the last bar is not written.
            for (std::size_t bar = line.find('|', from); bar != std::string::npos; bar = line.find('|', from)) {
                std::string cell = line.substr(from, bar - from);
                const std::size_t first = cell.find_first_not_of(' ');
                const std::size_t last = cell.find_last_not_of(' ');
                cell = first == std::string::npos ? std::string() : cell.substr(first, last - first + 1);
                html << "<td>" << Inline(cell) << "</td>";
                from = bar + 1;
            }
            html << "</tr>\n";
            continue;
        }
        if (table) {
            html << "</table>\n";
            table = false;
        }
        paragraph += (paragraph.empty() ? "" : " ") + (list ? line.substr(line.find_first_not_of(' ')) : line);
    }
    // No further line comes to close what is still open, so the end of input does it.
    endList();
    if (table) {
        html << "</table>\n";
    }
    if (code || fenced) {
        html << "</pre>\n";
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4) {
        std::cerr << "usage: make_guide README.md experiments.md OUT.html\n";
        return 2;
    }
    const std::vector<std::string> readme = Lines(argv[1]);
    const std::vector<std::string> experiments = Lines(argv[2]);
    if (readme.empty() || experiments.empty()) {
        std::cerr << "make_guide: cannot read " << (readme.empty() ? argv[1] : argv[2]) << "\n";
        return 1;
    }
    // The page is built in memory, and the output file is opened only once both inputs have been
    // read and converted.
    std::ostringstream html;
    html << "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>Quorvel User Guide</title></head>\n"
         << "<body>\n<h1>Quorvel User Guide</h1>\n";
    // The sections come out in the README's order, not in the order of these titles.
    Convert(Sections(readme, {"The desktop program", "Watching evolution", "The headless runner"}), html);
    Convert(experiments, html);
    html << "</body></html>\n";
    std::ofstream out(argv[3]);
    out << html.str();
    // Flushing brings out write errors still hidden by buffering; a failed open shows here too, as
    // the stream is already in a failed state.
    if (!out.flush()) {
        std::cerr << "make_guide: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
