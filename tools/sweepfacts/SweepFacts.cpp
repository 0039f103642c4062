// sweepfacts: reads the client's sources as the compiler does (libclang, with
// the build's compile commands) and writes what the sweep tables need to know
// of them, one fact a line, so that every sweep test reads one file instead of
// parsing the tree again. The sources are parsed in the units of the unity
// build (cmake/UnityGroups.cmake): the headers a unit shares are read once.
//
//   sweepfacts --db BUILD_DIR --src SRC_DIR --out FACTS [--jobs N]
//   sweepfacts --db BUILD_DIR --src SRC_DIR --out FACTS --planted ROOT FILE...
//
// The second form reads a planted copy of the tree (ROOT holds its src/ files;
// FILE names each planted file under it): each planted source alone, and each
// planted header through its own source (or alone), with the real tree's flags.
//
// The facts (fields tab-separated; a file is relative to the source root, a
// key is "file:name" of a declaration; a function is named "Class::Name"):
//   C  file line class bases            a class defined, its bases' names
//   F  file line class name integral held  a member: integral (or an enum,
//                                        an atomic integral) 1, a constant
//                                        one k, neither 0; and the
//                                        classes it holds by value, through a
//                                        smart pointer, container or array
//   V  file line function name integral held   a variable (not a parameter);
//                                        `function` empty for a global
//   D  usr file line function           a function defined
//   K  usr calleeUsr callee file line column arg0   a call in that function of the
//                                        client's own (callee's name), and what
//                                        its first argument names
//   A  usr key file line value          an assignment to a member or global
//                                        ("c:N" a constant N, "t" a time
//                                        taken, "e:names" computed otherwise,
//                                        from the names it reads and calls)
//   R  usr key file line                a member or global read
//   W  usr key file line                one named on an assignment's left side
//   I  usr key file line                one named in an index (`a[key]`, `v.at(key)`)
//   L  usr local key file line          a function's own variable given a value that
//                                        names the member or global `key`
//   J  usr local file line              such a variable named in an index
//   M  file line usr type key           an object made (new, make_unique) and
//                                        the member or variable it goes to
#include <clang-c/CXCompilationDatabase.h>
#include <clang-c/Index.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace fs = std::filesystem;

namespace {

std::string Str(CXString s) {
    const char* c = clang_getCString(s);
    std::string out = c ? c : "";
    clang_disposeString(s);
    return out;
}

struct Unit {
    std::string main;                  // the file parsed (a unit's made-up name)
    std::vector<std::string> sources;  // absolute paths it includes (one: itself)
    std::vector<std::string> args;     // compile arguments (without the file)
};

// What one parse reads and writes.
class Walker {
public:
    // `roots`: the source roots a file is named under (a planted tree's
    // first, then the real one its unplanted files come from).
    Walker(std::vector<std::string> roots, std::set<std::string>& out) : roots_(std::move(roots)), out_(out) {}

    void Walk(CXTranslationUnit tu) {
        Ctx ctx;
        Visit(clang_getTranslationUnitCursor(tu), ctx);
    }

private:
    struct Ctx {
        std::string usr, name;  // the function walked
        std::string target;     // the member or variable what is made here goes to
        bool written = false;   // the left side of an assignment
    };

    // The file under the root a cursor lies in, relative ("" elsewhere), and its line.
    std::string FileOf(CXCursor c, unsigned* line = nullptr) {
        CXFile file = nullptr;
        unsigned l = 0, col = 0, off = 0;
        clang_getExpansionLocation(clang_getCursorLocation(c), &file, &l, &col, &off);
        if (line) *line = l;
        if (!file) return "";
        std::string path = Str(clang_getFileName(file));
        auto cached = files_.find(path);
        if (cached != files_.end()) return cached->second;
        std::error_code ec;
        std::string real = fs::weakly_canonical(path, ec).generic_string();
        std::string rel;
        for (const std::string& root : roots_)
            if (rel.empty() && real.size() > root.size() && real.compare(0, root.size(), root) == 0 &&
                real[root.size()] == '/')
                rel = real.substr(root.size() + 1);
        files_.emplace(path, rel);
        return rel;
    }

    void Emit(std::initializer_list<std::string> fields) {
        std::string line;
        for (const std::string& f : fields) line += (line.empty() ? "" : "\t") + f;
        out_.insert(line);
    }

    // (a plain `char` holds text, not a number)
    static bool IntegralKind(CXTypeKind k) {
        return ((k >= CXType_Bool && k <= CXType_Int128) || k == CXType_Enum) && k != CXType_Char_S &&
               k != CXType_Char_U;
    }

    // "1" integral (an enum, an atomic integral, a reference or array of
    // one), "k" a constant one, "0" neither.
    static std::string IntegralMark(CXType t) {
        if (!Integral(t)) return "0";
        return clang_isConstQualifiedType(clang_getCanonicalType(t)) ? "k" : "1";
    }
    static bool Integral(CXType t) {
        t = clang_getCanonicalType(t);
        if (t.kind == CXType_LValueReference) t = clang_getCanonicalType(clang_getPointeeType(t));
        while (t.kind == CXType_ConstantArray || t.kind == CXType_IncompleteArray)
            t = clang_getCanonicalType(clang_getArrayElementType(t));
        if (IntegralKind(t.kind)) return true;
        if (t.kind == CXType_Record && Str(clang_getCursorSpelling(clang_getTypeDeclaration(t))) == "atomic" &&
            clang_Type_getNumTemplateArguments(t) == 1)
            return IntegralKind(clang_getCanonicalType(clang_Type_getTemplateArgumentAsType(t, 0)).kind);
        return false;
    }

    // The classes a value of type `t` holds: itself, what its template
    // arguments hold (a smart pointer's, a container's), an array's elements;
    // a pointer or reference holds nothing.
    static void Held(CXType t, std::set<std::string>& out, int depth = 0) {
        if (depth > 6) return;
        t = clang_getCanonicalType(t);
        if (t.kind == CXType_ConstantArray || t.kind == CXType_IncompleteArray) {
            Held(clang_getArrayElementType(t), out, depth + 1);
            return;
        }
        if (t.kind != CXType_Record) return;
        out.insert(Str(clang_getCursorSpelling(clang_getTypeDeclaration(t))));
        const int n = clang_Type_getNumTemplateArguments(t);
        for (int i = 0; i < n; ++i) Held(clang_Type_getTemplateArgumentAsType(t, unsigned(i)), out, depth + 1);
    }

    static std::string Join(const std::set<std::string>& s) {
        std::string out;
        for (const std::string& x : s) out += (out.empty() ? "" : ",") + x;
        return out;
    }

    static bool IsFunction(CXCursorKind k) {
        return k == CXCursor_FunctionDecl || k == CXCursor_CXXMethod || k == CXCursor_Constructor ||
               k == CXCursor_Destructor || k == CXCursor_FunctionTemplate || k == CXCursor_ConversionFunction;
    }

    // "Class::Name" of a method, "Name" of a free function.
    static std::string FunctionName(CXCursor f) {
        std::string name = Str(clang_getCursorSpelling(f));
        const size_t angle = name.find('<');
        if (angle != std::string::npos && name.compare(0, 8, "operator") != 0) name.resize(angle);
        CXCursor parent = clang_getCursorSemanticParent(f);
        const CXCursorKind pk = clang_getCursorKind(parent);
        if (pk == CXCursor_ClassDecl || pk == CXCursor_StructDecl || pk == CXCursor_ClassTemplate)
            name = Str(clang_getCursorSpelling(parent)) + "::" + name;
        return name;
    }

    // A member, or a variable that is no function's own (a global, a static member).
    bool Lasting(CXCursor d) {
        const CXCursorKind k = clang_getCursorKind(d);
        if (k == CXCursor_FieldDecl) return true;
        if (k != CXCursor_VarDecl) return false;
        const CXCursorKind pk = clang_getCursorKind(clang_getCursorSemanticParent(d));
        return !IsFunction(pk) && pk != CXCursor_LambdaExpr;
    }

    // "file:name" of a declaration (its first one: a global's header).
    std::string Key(CXCursor d) {
        d = clang_getCanonicalCursor(d);
        const std::string file = FileOf(d);
        if (file.empty()) return "";
        return file + ":" + Str(clang_getCursorSpelling(d));
    }

    // The member or variable an expression names first (`x`, `x.get()`,
    // `p->x`: x), `this`, `nullptr`, or "".
    static CXChildVisitResult FindNamed(CXCursor c, CXCursor, CXClientData data) {
        auto* found = static_cast<std::pair<std::string, CXCursor>*>(data);
        const CXCursorKind k = clang_getCursorKind(c);
        if (k == CXCursor_LambdaExpr) return CXChildVisit_Continue;
        if (k == CXCursor_CXXThisExpr) {
            found->first = "this";
            return CXChildVisit_Break;
        }
        if (k == CXCursor_CXXNullPtrLiteralExpr) {
            found->first = "nullptr";
            return CXChildVisit_Break;
        }
        if (k == CXCursor_DeclRefExpr || k == CXCursor_MemberRefExpr) {
            const CXCursor d = clang_getCursorReferenced(c);
            const CXCursorKind dk = clang_getCursorKind(d);
            if (dk == CXCursor_VarDecl || dk == CXCursor_FieldDecl || dk == CXCursor_ParmDecl ||
                dk == CXCursor_EnumConstantDecl) {
                found->first = Str(clang_getCursorSpelling(d));
                found->second = d;
                return CXChildVisit_Break;
            }
        }
        return CXChildVisit_Recurse;
    }
    static std::pair<std::string, CXCursor> Named(CXCursor expr) {
        std::pair<std::string, CXCursor> found{"", clang_getNullCursor()};
        if (clang_getCursorKind(expr) == CXCursor_DeclRefExpr || clang_getCursorKind(expr) == CXCursor_MemberRefExpr ||
            clang_getCursorKind(expr) == CXCursor_CXXThisExpr)
            FindNamed(expr, clang_getNullCursor(), &found);
        if (found.first.empty()) clang_visitChildren(expr, FindNamed, &found);
        return found;
    }

    static std::vector<CXCursor> Children(CXCursor c) {
        std::vector<CXCursor> out;
        clang_visitChildren(
            c,
            [](CXCursor child, CXCursor, CXClientData data) {
                static_cast<std::vector<CXCursor>*>(data)->push_back(child);
                return CXChildVisit_Continue;
            },
            &out);
        return out;
    }

    // The character after an expression's end in its file (an operator's).
    std::string OperatorAfter(CXCursor lhs, CXCursor whole) {
        CXSourceRange r = clang_getCursorExtent(lhs);
        CXSourceRange w = clang_getCursorExtent(whole);
        CXTranslationUnit tu = clang_Cursor_getTranslationUnit(whole);
        CXToken* tokens = nullptr;
        unsigned n = 0;
        CXSourceRange between = clang_getRange(clang_getRangeEnd(r), clang_getRangeEnd(w));
        clang_tokenize(tu, between, &tokens, &n);
        std::string op;
        for (unsigned i = 0; i < n && op.empty(); ++i)
            if (clang_getTokenKind(tokens[i]) == CXToken_Punctuation) op = Str(clang_getTokenSpelling(tu, tokens[i]));
        clang_disposeTokens(tu, tokens, n);
        return op;
    }

    // "c:N" for a constant value, "e" for a computed one.
    static std::string Value(CXCursor expr) {
        // (through the implicit conversions around it: `flag = true` for an int)
        for (auto kids = Children(expr); clang_getCursorKind(expr) == CXCursor_UnexposedExpr && kids.size() == 1;
             kids = Children(expr))
            expr = kids[0];
        CXEvalResult r = clang_Cursor_Evaluate(expr);
        std::string out = "e";
        if (r) {
            if (clang_EvalResult_getKind(r) == CXEval_Int)
                out = "c:" + std::to_string(clang_EvalResult_getAsLongLong(r));
            clang_EvalResult_dispose(r);
        }
        if (out == "e" && clang_getCursorKind(expr) == CXCursor_CXXNullPtrLiteralExpr) out = "c:0";
        if (out == "e") {
            // (a null pointer through an implicit conversion)
            auto kids = Children(expr);
            if (kids.size() == 1 && clang_getCursorKind(kids[0]) == CXCursor_CXXNullPtrLiteralExpr) out = "c:0";
        }
        if (out == "e") {
            // a time taken (a deadline): "t"
            const std::string self = Str(clang_getCursorSpelling(expr));
            bool time =
                (clang_getCursorKind(expr) == CXCursor_CallExpr &&
                 (self == "timeGetTime" || self == "SDL_GetTicks" || self.ends_with("Now"))) ||
                (clang_getCursorKind(expr) == CXCursor_DeclRefExpr && (self == "now" || self.ends_with("_now")));
            clang_visitChildren(
                expr,
                [](CXCursor c, CXCursor, CXClientData data) {
                    const CXCursorKind k = clang_getCursorKind(c);
                    const std::string name = Str(clang_getCursorSpelling(c));
                    if ((k == CXCursor_CallExpr &&
                         (name == "timeGetTime" || name == "SDL_GetTicks" || name.ends_with("Now"))) ||
                        (k == CXCursor_DeclRefExpr && (name == "now" || name.ends_with("_now")))) {
                        *static_cast<bool*>(data) = true;
                        return CXChildVisit_Break;
                    }
                    return CXChildVisit_Recurse;
                },
                &time);
            if (time) out = "t";
        }
        if (out == "e") {
            // what a computed value is made of: the names it reads and calls
            std::set<std::string> names;
            clang_visitChildren(
                expr,
                [](CXCursor c, CXCursor, CXClientData data) {
                    const CXCursorKind k = clang_getCursorKind(c);
                    if (k == CXCursor_DeclRefExpr || k == CXCursor_MemberRefExpr || k == CXCursor_CallExpr) {
                        auto* names = static_cast<std::set<std::string>*>(data);
                        const std::string name = Str(clang_getCursorSpelling(c));
                        if (!name.empty() && names->size() < 12) names->insert(name);
                    }
                    return CXChildVisit_Recurse;
                },
                &names);
            const CXCursorKind k = clang_getCursorKind(expr);
            if (k == CXCursor_DeclRefExpr || k == CXCursor_MemberRefExpr || k == CXCursor_CallExpr)
                names.insert(Str(clang_getCursorSpelling(expr)));
            if (!names.empty()) out += ":" + Join(names);
        }
        return out;
    }

    void Assigned(CXCursor lhs, CXCursor rhs, const Ctx& ctx, const std::string& file, unsigned line) {
        if (ctx.usr.empty()) return;
        auto named = Named(lhs);
        if (!clang_Cursor_isNull(named.second) && !Lasting(named.second))
            CopiedInto(LocalKey(named.second), rhs, ctx, file, line);
        if (named.first.empty() || clang_Cursor_isNull(named.second) || !Lasting(named.second)) return;
        const std::string key = Key(named.second);
        if (!key.empty()) Emit({"A", ctx.usr, key, file, std::to_string(line), Value(rhs)});
    }

    // The declarations an expression names, itself included (a lambda's own
    // body is not part of the value: it runs later, if at all).
    static std::vector<CXCursor> NamedDecls(CXCursor expr) {
        std::vector<CXCursor> named;
        clang_visitChildren(
            expr,
            [](CXCursor n, CXCursor, CXClientData data) {
                const CXCursorKind k = clang_getCursorKind(n);
                if (k == CXCursor_LambdaExpr) return CXChildVisit_Continue;
                if (k == CXCursor_DeclRefExpr || k == CXCursor_MemberRefExpr)
                    static_cast<std::vector<CXCursor>*>(data)->push_back(clang_getCursorReferenced(n));
                return CXChildVisit_Recurse;
            },
            &named);
        const CXCursorKind k = clang_getCursorKind(expr);
        if (k == CXCursor_DeclRefExpr || k == CXCursor_MemberRefExpr) named.push_back(clang_getCursorReferenced(expr));
        return named;
    }

    // Each member or global an index expression names (`a[i + row]`: row).
    void Indexes(CXCursor index, const Ctx& ctx) {
        if (ctx.usr.empty()) return;
        const std::vector<CXCursor> named = NamedDecls(index);
        unsigned line = 0;
        const std::string file = FileOf(index, &line);
        for (CXCursor d : named) {
            if (Lasting(d)) {
                if (const std::string key = Key(d); !key.empty()) Emit({"I", ctx.usr, key, file, std::to_string(line)});
            } else if (const std::string local = LocalKey(d); !local.empty()) {
                Emit({"J", ctx.usr, local, file, std::to_string(line)});
            }
        }
    }

    // "file:name@line" of a function's own variable ("" for anything else).
    std::string LocalKey(CXCursor d) {
        if (clang_getCursorKind(d) != CXCursor_VarDecl || Lasting(d)) return "";
        unsigned line = 0;
        const std::string file = FileOf(d, &line);
        if (file.empty()) return "";
        return file + ":" + Str(clang_getCursorSpelling(d)) + "@" + std::to_string(line);
    }

    // The members and globals a value given to the own variable `local`
    // names: a copy taken first and used later still stands for them.
    void CopiedInto(const std::string& local, CXCursor value, const Ctx& ctx, const std::string& file, unsigned line) {
        if (ctx.usr.empty() || local.empty()) return;
        const std::vector<CXCursor> named = NamedDecls(value);
        for (CXCursor d : named)
            if (Lasting(d))
                if (const std::string key = Key(d); !key.empty())
                    Emit({"L", ctx.usr, local, key, file, std::to_string(line)});
    }

    void Visit(CXCursor c, Ctx ctx) {
        std::string member;  // a constructor's member initialised by the next child
        for (CXCursor child : Children(c)) {
            if (clang_getCursorKind(child) == CXCursor_MemberRef) {
                const CXCursor d = clang_getCursorReferenced(child);
                member = clang_getCursorKind(d) == CXCursor_FieldDecl ? Key(d) : "";
                continue;
            }
            Ctx inner = ctx;
            if (!member.empty()) inner.target = member;
            member.clear();
            Node(child, inner);
        }
    }

    void Node(CXCursor c, Ctx ctx) {
        const CXCursorKind k = clang_getCursorKind(c);
        unsigned line = 0;
        const std::string file = FileOf(c, &line);
        if (file.empty()) return;  // (the system's headers and the tests' own code)
        // (an assignment's left side is written where it is named, not
        // where it is reached through: `p->x = 1` reads p)
        const bool written = ctx.written;
        if (k != CXCursor_UnexposedExpr && k != CXCursor_ParenExpr) ctx.written = false;
        const std::string ln = std::to_string(line);
        switch (k) {
            case CXCursor_ClassDecl:
            case CXCursor_StructDecl:
            case CXCursor_ClassTemplate:
                if (clang_isCursorDefinition(c)) {
                    std::set<std::string> bases;
                    for (CXCursor b : Children(c))
                        if (clang_getCursorKind(b) == CXCursor_CXXBaseSpecifier) {
                            CXCursor d = clang_getTypeDeclaration(clang_getCanonicalType(clang_getCursorType(b)));
                            std::string name = Str(clang_getCursorSpelling(d));
                            if (name.empty()) name = Str(clang_getCursorSpelling(b));
                            bases.insert(name);
                        }
                    Emit({"C", file, ln, Str(clang_getCursorSpelling(c)), Join(bases)});
                }
                break;
            case CXCursor_FieldDecl: {
                std::set<std::string> held;
                Held(clang_getCursorType(c), held);
                Emit({"F", file, ln, Str(clang_getCursorSpelling(clang_getCursorSemanticParent(c))),
                      Str(clang_getCursorSpelling(c)), IntegralMark(clang_getCursorType(c)), Join(held)});
                ctx.target = Key(c);
                break;
            }
            case CXCursor_VarDecl: {
                std::set<std::string> held;
                Held(clang_getCursorType(c), held);
                const bool lasting = Lasting(c);
                if (!lasting || clang_equalCursors(c, clang_getCanonicalCursor(c)))
                    Emit({"V", file, ln, lasting ? "" : ctx.name, Str(clang_getCursorSpelling(c)),
                          IntegralMark(clang_getCursorType(c)), Join(held)});
                ctx.target = lasting ? Key(c) : file + ":" + Str(clang_getCursorSpelling(c));
                if (!lasting) CopiedInto(LocalKey(c), c, ctx, file, line);
                break;
            }
            case CXCursor_BinaryOperator: {
                auto kids = Children(c);
                if (kids.size() == 2 && OperatorAfter(kids[0], c) == "=") {
                    Assigned(kids[0], kids[1], ctx, file, line);
                    auto named = Named(kids[0]);
                    if (!clang_Cursor_isNull(named.second)) ctx.target = Key(named.second);
                    Ctx lhs = ctx;
                    lhs.written = true;
                    Node(kids[0], lhs);
                    Node(kids[1], ctx);
                    return;
                }
                break;
            }
            case CXCursor_ArraySubscriptExpr: {
                // an element written is its array written (`slot[i] = b` writes
                // slot); the index is read
                auto kids = Children(c);
                if (kids.size() == 2) Indexes(kids[1], ctx);
                if (written && kids.size() == 2) {
                    Ctx base = ctx;
                    base.written = true;
                    Node(kids[0], base);
                    Node(kids[1], ctx);
                    return;
                }
                break;
            }
            case CXCursor_CallExpr: {
                CXCursor callee = clang_getCursorReferenced(c);
                std::string name = Str(clang_getCursorSpelling(callee));
                auto kids = Children(c);
                std::string calleeFile = FileOf(callee);
                std::string calleeUsr = Str(clang_getCursorUSR(callee));
                if (name == "operator()" && !kids.empty()) {
                    // a hook (a std::function member): its name
                    auto named = Named(kids[0]);
                    if (!clang_Cursor_isNull(named.second) && clang_getCursorKind(named.second) == CXCursor_FieldDecl) {
                        name = named.first;
                        calleeFile = FileOf(named.second);
                        calleeUsr = Str(clang_getCursorUSR(named.second));
                    }
                }
                if ((name == "operator[]" && kids.size() >= 2) ||
                    (name == "at" && clang_Cursor_getNumArguments(c) == 1))
                    Indexes(name == "at" ? clang_Cursor_getArgument(c, 0) : kids.back(), ctx);
                if (name == "swap" && clang_Cursor_getNumArguments(c) == 2) {
                    // a swap writes both sides where they stand (`swap(slot[a], slot[b])`
                    // moves slot's entries, it hands them to no one)
                    Ctx sides = ctx;
                    sides.written = true;
                    for (int i = 0; i < 2; ++i) Node(clang_Cursor_getArgument(c, unsigned(i)), sides);
                    return;
                }
                if (name == "operator=" && (kids.size() == 2 || kids.size() == 3)) {
                    // (its two sides, the operator's own reference between them)
                    const CXCursor left = kids[0], right = kids.back();
                    Assigned(left, right, ctx, file, line);
                    auto named = Named(left);
                    if (!clang_Cursor_isNull(named.second)) ctx.target = Key(named.second);
                    Ctx lhs = ctx;
                    lhs.written = true;
                    Node(left, lhs);
                    Node(right, ctx);
                    return;
                } else if ((name == "reset" || name == "emplace_back" || name == "push_back" || name == "emplace" ||
                            name == "insert" || name == "push_front" || name == "emplace_front") &&
                           !kids.empty()) {
                    auto named = Named(kids[0]);
                    if (!clang_Cursor_isNull(named.second)) ctx.target = Key(named.second);
                }
                if (name == "make_unique" || name == "make_shared") {
                    std::set<std::string> held;
                    Held(clang_getCursorType(c), held);
                    held.erase("unique_ptr");
                    held.erase("shared_ptr");
                    held.erase("default_delete");
                    for (const std::string& t : held) Emit({"M", file, ln, ctx.usr, t, ctx.target});
                }
                if (!ctx.usr.empty() && !calleeFile.empty() && !name.empty() &&
                    clang_getCursorKind(callee) != CXCursor_Constructor) {
                    // (arguments after the object of a member call: the first one's name)
                    std::string arg0;
                    const int args = clang_Cursor_getNumArguments(c);
                    if (args > 0) arg0 = Named(clang_Cursor_getArgument(c, 0)).first;
                    unsigned col = 0;
                    clang_getExpansionLocation(clang_getCursorLocation(c), nullptr, nullptr, &col, nullptr);
                    Emit({"K", ctx.usr, calleeUsr, name, file, ln, std::to_string(col), arg0});
                }
                break;
            }
            case CXCursor_CXXNewExpr: {
                std::set<std::string> held;
                Held(clang_getPointeeType(clang_getCursorType(c)), held);
                for (const std::string& t : held) Emit({"M", file, ln, ctx.usr, t, ctx.target});
                break;
            }
            case CXCursor_DeclRefExpr:
            case CXCursor_MemberRefExpr:
                if (!ctx.usr.empty()) {
                    CXCursor d = clang_getCursorReferenced(c);
                    if (Lasting(d)) {
                        const std::string key = Key(d);
                        if (!key.empty()) Emit({written ? "W" : "R", ctx.usr, key, file, ln});
                    }
                }
                break;
            default: break;
        }
        if (k == CXCursor_LambdaExpr && !ctx.usr.empty()) {
            // A lambda is a function of its own (a callback runs apart from
            // what makes it), named as the function it lies in.
            unsigned col = 0;
            clang_getExpansionLocation(clang_getCursorLocation(c), nullptr, nullptr, &col, nullptr);
            ctx.usr += "@lambda" + ln + ":" + std::to_string(col);
            Emit({"D", ctx.usr, file, ln, ctx.name});
        }
        if (IsFunction(k) && clang_isCursorDefinition(c)) {
            ctx.usr = Str(clang_getCursorUSR(c));
            ctx.name = FunctionName(c);
            ctx.target.clear();
            Emit({"D", ctx.usr, file, ln, ctx.name});
        }
        Visit(c, ctx);
    }

    std::vector<std::string> roots_;
    std::set<std::string>& out_;
    std::map<std::string, std::string> files_;
};

// The unity units of the tree (cmake/UnityGroups.cmake), as lists of sources
// relative to the repository.
std::vector<std::vector<std::string>> UnityGroups(const fs::path& repo) {
    std::ifstream in(repo / "cmake" / "UnityGroups.cmake");
    std::vector<std::vector<std::string>> groups;
    std::vector<std::string> current;
    for (std::string line; std::getline(in, line);) {
        const size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos) continue;
        const std::string word = line.substr(start);
        if (word.rfind("set_source_files_properties(", 0) == 0) {
            current.clear();
        } else if (word.rfind("PROPERTIES", 0) == 0) {
            groups.push_back(current);
        } else if (word.rfind("src/", 0) == 0) {
            current.push_back(word);
        }
    }
    return groups;
}

// The compile arguments of each source the database lists (absolute path ->
// arguments, without the compiler, the output and the source).
std::map<std::string, std::vector<std::string>> CompileArgs(const std::string& dbDir) {
    CXCompilationDatabase_Error err;
    CXCompilationDatabase db = clang_CompilationDatabase_fromDirectory(dbDir.c_str(), &err);
    std::map<std::string, std::vector<std::string>> out;
    if (err != CXCompilationDatabase_NoError) return out;
    CXCompileCommands cmds = clang_CompilationDatabase_getAllCompileCommands(db);
    const unsigned n = clang_CompileCommands_getSize(cmds);
    for (unsigned i = 0; i < n; ++i) {
        CXCompileCommand cmd = clang_CompileCommands_getCommand(cmds, i);
        const std::string file = Str(clang_CompileCommand_getFilename(cmd));
        std::vector<std::string> args;
        const unsigned na = clang_CompileCommand_getNumArgs(cmd);
        for (unsigned a = 1; a < na; ++a) {
            std::string arg = Str(clang_CompileCommand_getArg(cmd, a));
            if (arg == "-o" || arg == "-c") {
                if (arg == "-o") ++a;
                continue;
            }
            if (arg == file || arg.rfind("-W", 0) == 0 || arg.rfind("-f", 0) == 0 || arg.rfind("-O", 0) == 0 ||
                arg == "-g" || arg.rfind("-g", 0) == 0)
                continue;  // (the parse needs the includes, the defines and the standard)
            args.push_back(arg);
        }
        std::error_code ec;
        out[fs::weakly_canonical(file, ec).generic_string()] = args;
    }
    clang_CompileCommands_dispose(cmds);
    clang_CompilationDatabase_dispose(db);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dbDir, srcDir, outPath, plantedRoot;
    std::vector<std::string> planted;
    unsigned jobs = std::max(1u, std::min(4u, std::thread::hardware_concurrency()));
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--db" && i + 1 < argc) {
            dbDir = argv[++i];
        } else if (a == "--src" && i + 1 < argc) {
            srcDir = argv[++i];
        } else if (a == "--out" && i + 1 < argc) {
            outPath = argv[++i];
        } else if (a == "--jobs" && i + 1 < argc) {
            jobs = unsigned(std::max(1, std::atoi(argv[++i])));
        } else if (a == "--planted" && i + 1 < argc) {
            plantedRoot = argv[++i];
        } else if (!plantedRoot.empty()) {
            planted.push_back(a);
        } else {
            std::cerr << "sweepfacts: unknown argument " << a << "\n";
            return 2;
        }
    }
    if (dbDir.empty() || srcDir.empty() || outPath.empty()) {
        std::cerr << "usage: sweepfacts --db BUILD_DIR --src SRC_DIR --out FACTS [--jobs N] [--planted ROOT FILE...]\n";
        return 2;
    }
    std::error_code ec;
    const std::string src = fs::weakly_canonical(srcDir, ec).generic_string();
    const fs::path repo = fs::path(src).parent_path();
    const auto args = CompileArgs(dbDir);
    if (args.empty()) {
        std::cerr << "sweepfacts: no compile commands in " << dbDir << "\n";
        return 1;
    }
    // The flags of a source: its own, or those of one beside it.
    const auto argsFor = [&](const std::string& rel) -> std::vector<std::string> {
        const std::string abs = src + "/" + rel;
        if (auto it = args.find(abs); it != args.end()) return it->second;
        const std::string dir = fs::path(abs).parent_path().generic_string() + "/";
        for (const auto& [file, a] : args)
            if (file.rfind(dir, 0) == 0) return a;
        // (a unity build lists its units, not the sources: the flags that
        // name the most include folders serve every source)
        std::vector<std::string> widest;
        for (const auto& [file, a] : args)
            if (std::find(a.begin(), a.end(), "-I" + src) != a.end() && a.size() > widest.size()) widest = a;
        return widest;
    };

    std::vector<Unit> units;
    std::string root = src;
    if (plantedRoot.empty()) {
        std::set<std::string> grouped;
        int serial = 0;
        for (const auto& group : UnityGroups(repo)) {
            Unit u;
            u.main = (fs::path(dbDir) / ("sweep_unit_" + std::to_string(serial++) + ".cpp")).generic_string();
            for (const std::string& s : group) {
                const std::string abs = (repo / s).generic_string();
                if (!fs::exists(abs)) continue;  // (a source gone)
                u.sources.push_back(abs);
                grouped.insert(abs);
            }
            if (u.sources.empty()) continue;
            u.args = argsFor(u.sources[0].substr(src.size() + 1));
            units.push_back(std::move(u));
        }
        std::vector<std::string> alone;
        for (const auto& entry : fs::recursive_directory_iterator(src))
            if (entry.is_regular_file() && entry.path().extension() == ".cpp" &&
                !grouped.count(entry.path().generic_string()))
                alone.push_back(entry.path().generic_string());
        std::sort(alone.begin(), alone.end());
        for (const std::string& file : alone) units.push_back({file, {file}, argsFor(file.substr(src.size() + 1))});
    } else {
        root = fs::weakly_canonical(fs::path(plantedRoot), ec).generic_string();
        std::set<std::string> parsed;
        for (const std::string& rel : planted) {
            std::string main = rel;
            if (rel.ends_with(".h")) {
                const std::string own = rel.substr(0, rel.size() - 2) + ".cpp";
                if (fs::exists(fs::path(root) / own)) main = own;
            } else if (!rel.ends_with(".cpp")) {
                continue;
            }
            if (!parsed.insert(main).second) continue;
            std::vector<std::string> a = argsFor(main);
            a.insert(a.begin(), "-I" + root);  // (the planted tree's files before the real ones)
            if (main.ends_with(".h")) {
                a.insert(a.begin(), {"-x", "c++-header"});
            }
            const std::string abs = fs::exists(fs::path(root) / main) ? root + "/" + main : src + "/" + main;
            units.push_back({abs, {abs}, a});
        }
    }

    // The standard headers most sources include, read once for each set of
    // flags into a precompiled file (a unit's parse costs mostly its headers).
    std::map<std::vector<std::string>, std::string> pchOf;
    for (const Unit& u : units) pchOf.emplace(u.args, "");
    if (plantedRoot.empty()) {  // (a planted copy's few files: the precompiling would cost what it saves)
        static const char kCommon[] =
            "#include <algorithm>\n#include <array>\n#include <atomic>\n#include <cstddef>\n#include <cstdint>\n"
            "#include <cstdio>\n#include <cstdlib>\n#include <cstring>\n#include <ctime>\n#include <functional>\n"
            "#include <map>\n#include <memory>\n#include <mutex>\n#include <set>\n#include <string>\n"
            "#include <string_view>\n#include <utility>\n#include <vector>\n";
        CXIndex index = clang_createIndex(0, 0);
        int serial = 0;
        for (auto& [a, pch] : pchOf) {
            const std::string header =
                (fs::path(outPath).parent_path() / ("sweep_common_" + std::to_string(serial++) + ".h"))
                    .generic_string();
            std::vector<const char*> argv = {"-x", "c++-header"};
            for (const std::string& arg : a) argv.push_back(arg.c_str());
            CXUnsavedFile unsaved{header.c_str(), kCommon, (unsigned long)(sizeof kCommon - 1)};
            CXTranslationUnit tu = nullptr;
            if (clang_parseTranslationUnit2(index, header.c_str(), argv.data(), int(argv.size()), &unsaved, 1,
                                            CXTranslationUnit_Incomplete | CXTranslationUnit_ForSerialization,
                                            &tu) == CXError_Success &&
                tu) {
                const std::string file = header + ".pch";
                if (clang_saveTranslationUnit(tu, file.c_str(), clang_defaultSaveOptions(tu)) == CXSaveError_None)
                    pch = file;
                clang_disposeTranslationUnit(tu);
            }
        }
        clang_disposeIndex(index);
    }

    std::vector<std::set<std::string>> results(jobs);
    std::atomic<size_t> next{0};
    std::mutex errMutex;
    std::vector<std::thread> workers;
    for (unsigned j = 0; j < jobs; ++j)
        workers.emplace_back([&, j] {
            CXIndex index = clang_createIndex(0, 0);
            for (size_t i = next++; i < units.size(); i = next++) {
                const Unit& u = units[i];
                std::vector<const char*> argv;
                for (const std::string& a : u.args) argv.push_back(a.c_str());
                argv.push_back("-Wno-everything");
                const std::string& pch = pchOf.at(u.args);
                if (!pch.empty() && !u.main.ends_with(".h")) {
                    argv.push_back("-include-pch");
                    argv.push_back(pch.c_str());
                }
                std::string text;
                for (const std::string& s : u.sources) text += "#include \"" + s + "\"\n";
                CXUnsavedFile unsaved{u.main.c_str(), text.c_str(), (unsigned long)text.size()};
                const bool unity = u.sources.size() > 1 || u.sources[0] != u.main;
                CXTranslationUnit tu = nullptr;
                const CXErrorCode err =
                    clang_parseTranslationUnit2(index, u.main.c_str(), argv.data(), int(argv.size()),
                                                unity ? &unsaved : nullptr, unity ? 1 : 0, CXTranslationUnit_None, &tu);
                if (err != CXError_Success || !tu) {
                    std::lock_guard<std::mutex> lock(errMutex);
                    std::cerr << "sweepfacts: cannot parse " << u.main << "\n";
                    continue;
                }
                for (unsigned d = 0, n = clang_getNumDiagnostics(tu); d < n; ++d) {
                    CXDiagnostic diag = clang_getDiagnostic(tu, d);
                    if (clang_getDiagnosticSeverity(diag) >= CXDiagnostic_Error) {
                        std::lock_guard<std::mutex> lock(errMutex);
                        std::cerr << "sweepfacts: "
                                  << Str(clang_formatDiagnostic(diag, clang_defaultDiagnosticDisplayOptions())) << "\n";
                    }
                    clang_disposeDiagnostic(diag);
                }
                if (!std::getenv("SWEEPFACTS_NOWALK"))
                    Walker(root == src ? std::vector<std::string>{src} : std::vector<std::string>{root, src},
                           results[j])
                        .Walk(tu);
                clang_disposeTranslationUnit(tu);
            }
            clang_disposeIndex(index);
        });
    for (std::thread& t : workers) t.join();
    std::set<std::string> all;
    for (auto& r : results) all.merge(r);
    const std::string tmp = outPath + ".tmp";
    {
        std::ofstream out(tmp, std::ios::binary);
        for (const std::string& line : all) out << line << "\n";
        if (!out) {
            std::cerr << "sweepfacts: cannot write " << outPath << "\n";
            return 1;
        }
    }
    for (const auto& [a, pch] : pchOf)
        if (!pch.empty()) fs::remove(pch, ec);
    fs::rename(tmp, outPath, ec);
    return ec ? 1 : 0;
}
