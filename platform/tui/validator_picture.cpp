// The picture matcher behind TPXPictureValidator.
//
// The picture is parsed into a small tree (sequence, alternatives, optional
// part, repetition, character class, literal) and the text is matched
// against it by backtracking. Every way through the picture ends in one of
// three outcomes: the text is used up exactly at the picture's end
// (complete), the text runs out where the picture wants more (incomplete),
// or a character does not fit (error). The best outcome wins, complete over
// incomplete; the rewritten text (upper-cased letters, filled literals) is
// the one of the winning way.
#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "platform/text/text.h"
#include "platform/tui/validator.h"

namespace tui {
namespace {

struct PicNode {
    enum Kind { Seq, Alt, Opt, Rep, Class, Lit } kind = Seq;
    char ch = 0;     // Class: one of # ? & @ !; Lit: the literal
    int count = -1;  // Rep: exact count, or -1 for any number
    std::vector<PicNode> kids;
};

class PicParser {
public:
    explicit PicParser(const std::string& picture) : p(picture) {}

    // False when the picture is malformed.
    bool parse(PicNode& root) {
        root = parseAlts(0);
        return ok && i == p.size();
    }

private:
    const std::string& p;
    size_t i = 0;
    bool ok = true;

    static bool isCloser(char c) { return c == ']' || c == '}'; }

    // Alternatives up to `closer` (0 at the top level), closer consumed.
    PicNode parseAlts(char closer) {
        PicNode alt;
        alt.kind = PicNode::Alt;
        for (;;) {
            alt.kids.push_back(parseSeq());
            if (!ok) return alt;
            if (i < p.size() && p[i] == ',') {
                ++i;
                continue;
            }
            break;
        }
        if (closer) {
            if (i < p.size() && p[i] == closer)
                ++i;
            else
                ok = false;
        } else if (i < p.size()) {
            ok = false;  // a stray ']' or '}'
        }
        return alt;
    }

    PicNode parseSeq() {
        PicNode seq;
        seq.kind = PicNode::Seq;
        while (ok && i < p.size() && p[i] != ',' && !isCloser(p[i])) seq.kids.push_back(parseItem());
        return seq;
    }

    PicNode parseItem() {
        if (p[i] != '*') return parseTerm();
        ++i;
        PicNode rep;
        rep.kind = PicNode::Rep;
        if (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i]))) {
            int n = 0;
            while (i < p.size() && std::isdigit(static_cast<unsigned char>(p[i]))) {
                n = n * 10 + (p[i] - '0');
                if (n > 1000) n = 1000;  // more than any field holds
                ++i;
            }
            rep.count = n;
        }
        if (i >= p.size() || p[i] == '*' || p[i] == ',' || isCloser(p[i])) {
            ok = false;
            return rep;
        }
        rep.kids.push_back(parseTerm());
        return rep;
    }

    PicNode parseTerm() {
        PicNode node;
        char c = p[i++];
        switch (c) {
        case '[':
            node.kind = PicNode::Opt;
            node.kids.push_back(parseAlts(']'));
            break;
        case '{':
            node = parseAlts('}');
            break;
        case ';':
            if (i >= p.size()) {
                ok = false;
                break;
            }
            node.kind = PicNode::Lit;
            node.ch = p[i++];
            break;
        case '#': case '?': case '&': case '@': case '!':
            node.kind = PicNode::Class;
            node.ch = c;
            break;
        default:
            node.kind = PicNode::Lit;
            node.ch = c;
            break;
        }
        return node;
    }
};

class PicMatcher {
public:
    PicMatcher(const std::string& text, bool fill) : in(text), autoFill(fill) {}

    TPicResult run(const PicNode& root, std::string& result) {
        match(root, 0, true, [this](size_t pos) {
            return pos == in.size() && report(prComplete);
        });
        if (best != prError) result = bestText;
        return best;
    }

private:
    using Cont = std::function<bool(size_t)>;

    const std::string& in;
    bool autoFill;
    std::string out;
    TPicResult best = prError;
    std::string bestText;
    long steps = 0;
    // Pictures in use are tiny; the cap only guards against a pathological
    // picture (nested repetitions) making the search run for ages.
    static constexpr long stepLimit = 200000;
    // Each nested term or repetition is a level of recursion; a counted
    // repetition with a large count ("*9999x") would otherwise exhaust the
    // stack. The pictures in use need a few levels per character of text.
    int depth = 0;
    static constexpr int depthLimit = 1024;

    // Records an outcome; true ends the search (nothing beats complete).
    bool report(TPicResult r) {
        if (r == prComplete) {
            best = prComplete;
            bestText = out;
            return true;
        }
        if (best == prError) {
            best = prIncomplete;
            bestText = out;
        }
        return false;
    }

    static bool fitsClass(char cls, unsigned char c) {
        switch (cls) {
        case '#': return c >= '0' && c <= '9';
        case '?':
        case '&': return std::isalpha(c) && c < 0x80;
        default: return true;  // '@' and '!'
        }
    }

    static char rewrite(char cls, char c) {
        if (cls == '&' || cls == '!') return text::upper(c);
        return c;
    }

    static bool sameLetter(char a, char b) { return text::upper(a) == text::upper(b); }

    // Matches `node` at `pos`, then the rest through `k`. `canFill`: the
    // node's literals are forced (no alternative or optional around them).
    bool match(const PicNode& node, size_t pos, bool canFill, const Cont& k) {
        if (++steps > stepLimit || depth >= depthLimit) return true;
        struct Level {
            int& depth;
            explicit Level(int& d) : depth(d) { ++depth; }
            ~Level() { --depth; }
        } level(depth);
        const size_t mark = out.size();
        bool done = false;
        switch (node.kind) {
        case PicNode::Seq:
            done = matchSeq(node, 0, pos, canFill, k);
            break;
        case PicNode::Alt: {
            bool forced = canFill && node.kids.size() == 1;
            for (const PicNode& kid : node.kids) {
                if (match(kid, pos, forced, k)) return true;
                out.resize(mark);
            }
            break;
        }
        case PicNode::Opt:
            done = match(node.kids[0], pos, false, k);
            if (!done) {
                out.resize(mark);
                done = k(pos);
            }
            break;
        case PicNode::Rep:
            done = node.count < 0 ? matchStar(node, pos, k) : matchCount(node, node.count, pos, canFill, k);
            break;
        case PicNode::Class:
            if (pos == in.size()) {
                report(prIncomplete);
            } else if (fitsClass(node.ch, static_cast<unsigned char>(in[pos]))) {
                out.push_back(rewrite(node.ch, in[pos]));
                done = k(pos + 1);
            }
            break;
        case PicNode::Lit:
            if (pos < in.size() && sameLetter(in[pos], node.ch)) {
                out.push_back(node.ch);
                done = k(pos + 1);
            } else if (autoFill && canFill) {
                // Forced literal: put it in and let the text continue after it.
                out.push_back(node.ch);
                done = k(pos);
            } else if (pos == in.size()) {
                report(prIncomplete);
            }
            break;
        }
        if (!done) out.resize(mark);
        return done;
    }

    bool matchSeq(const PicNode& seq, size_t index, size_t pos, bool canFill, const Cont& k) {
        if (index == seq.kids.size()) return k(pos);
        return match(seq.kids[index], pos, canFill,
                     [&, index](size_t next) { return matchSeq(seq, index + 1, next, canFill, k); });
    }

    bool matchCount(const PicNode& rep, int left, size_t pos, bool canFill, const Cont& k) {
        if (left == 0) return k(pos);
        return match(rep.kids[0], pos, canFill,
                     [&, left](size_t next) { return matchCount(rep, left - 1, next, canFill, k); });
    }

    // Any number of repetitions, as many as possible first. A repetition
    // that consumes nothing ends the loop, so an empty-matching term cannot
    // spin forever.
    bool matchStar(const PicNode& rep, size_t pos, const Cont& k) {
        const size_t mark = out.size();
        bool done = match(rep.kids[0], pos, false,
                          [&, pos](size_t next) { return next > pos && matchStar(rep, next, k); });
        if (done) return true;
        out.resize(mark);
        return k(pos);
    }
};

}  // namespace

bool pictureSyntaxOk(const std::string& picture) {
    PicNode root;
    return PicParser(picture).parse(root);
}

TPicResult matchPicture(const std::string& picture, std::string& input, bool autoFill) {
    PicNode root;
    if (!PicParser(picture).parse(root)) return prSyntax;
    if (input.empty()) return prEmpty;
    return PicMatcher(input, autoFill).run(root, input);
}

}  // namespace tui
