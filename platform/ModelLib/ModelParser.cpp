// The model text parser: a tokenizer and a recursive-descent parser that
// turn the text of docs/model-format.md into a ModelProgram. Every refusal
// names the line and column of the offending token.
#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "ModelLib/ModelProgram.h"

namespace modellib {

std::string PositionedMessage(const SourcePosition& at, const std::string& message) {
  return "line " + std::to_string(at.line) + ", column " + std::to_string(at.column) + ": " +
         message;
}

// Returns the parameter's index in parameters, or -1 when no parameter has that exact name.
int ModelProgram::FindParameter(const std::string& name) const {
  const auto found = parameterIndex.find(name);
  return found == parameterIndex.end() ? -1 : found->second;
}

namespace {

const char kFormatWord[] = "korrin-model";
const int kFormatVersion = 1;
// Limits recursion through ParseUnary, so deeply nested input fails with a message before the
// stack grows without bound.
const int kMaxNesting = 64;

// kEndOfLine ends a statement and is only produced outside parentheses. kEnd is always the last
// token.
enum class TokenKind { kName, kNumber, kCharacter, kSymbol, kEndOfLine, kEnd };

// A symbol of one or two characters as one number, so that the parser
// compares symbols without comparing texts.
constexpr int SymbolCode(const char* symbol) {
  // The first byte goes in the high byte and the second in the low byte. A one-character symbol
  // reads its terminator as the second byte, so "<" is '<'<<8 and "<=" is ('<'<<8)|'='. The two
  // never collide, and an empty text gives 0 without reading past its terminator.
  return (static_cast<unsigned char>(symbol[0]) << 8) |
         (symbol[0] != 0 ? static_cast<unsigned char>(symbol[1]) : 0);
}

struct Token {
  TokenKind kind = TokenKind::kEnd;
  std::string text;     // name, symbol, or the number's spelling
  int symbol = 0;       // SymbolCode of a symbol
  double number = 0.0;  // number, character code
  SourcePosition at;
};

// Words with a meaning of their own; no parameter may take them as name.
const std::set<std::string>& ReservedWords() {
  // The function names are listed too. ParseName falls back to a parameter lookup when no "("
  // follows, so a parameter can never take a function's name.
  static const std::set<std::string> words = {
      kFormatWord, "param", "box",  "cylinder", "section", "connection", "at",    "size",
      "axis",      "ref",   "radius", "length", "from",    "to",         "segments", "when",
      "direction", "normal", "kind", "values",  "min",     "max",        "abs",   "sqrt", "floor", "ceil", "if"};
  return words;
}

// Splits the text into tokens, keeping a line and a column for each token so that errors can point
// at it. pos_ is a byte offset, while column_ counts characters.
class Tokenizer {
 public:
  Tokenizer(const char* text, std::size_t size) : text_(text), size_(size) {}

  // All tokens, or false with the error.
  bool Run(std::vector<Token>* tokens, std::string* error) {
    int depth = 0;  // line ends inside parentheses do not end a statement
    // Reserving roughly one token per two bytes avoids most reallocations while tokenizing.
    tokens->reserve(size_ / 2 + 16);
    while (true) {
      SkipBlanksAndComments();
      Token token;
      token.at = Here();
      // kEnd is appended exactly once, at the end, so the parser always has a final token to stop
      // at.
      if (pos_ >= size_) {
        token.kind = TokenKind::kEnd;
        tokens->push_back(token);
        return true;
      }
      const unsigned char c = static_cast<unsigned char>(text_[pos_]);
      // A newline inside parentheses is consumed without a token, so an expression or vector can
      // span several lines.
      if (c == '\n') {
        Advance();
        if (depth == 0) {
          token.kind = TokenKind::kEndOfLine;
          tokens->push_back(token);
        }
        continue;
      }
      // Tab and carriage return were already skipped as blanks, so any other control byte,
      // including NUL, is refused.
      if (c == 0 || (c < 0x20 && c != '\t' && c != '\r')) {
        *error = PositionedMessage(token.at, "control character in the model text");
        return false;
      }
      // A name is letters, digits and '_', and it may not start with a digit.
      if (std::isalpha(c) || c == '_') {
        token.kind = TokenKind::kName;
        while (pos_ < size_ && (std::isalnum(static_cast<unsigned char>(text_[pos_])) ||
                                text_[pos_] == '_' || text_[pos_] == '-')) {
          // '-' joins a name only in the format word that opens the text.
          if (text_[pos_] == '-' && !(tokens->empty() && token.text == "korrin")) break;
          token.text += text_[pos_];
          Advance();
        }
      } else if (std::isdigit(c) || (c == '.' && pos_ + 1 < size_ &&
                                     std::isdigit(static_cast<unsigned char>(text_[pos_ + 1])))) {
        if (!ReadNumber(&token, error)) return false;
      } else if (c == '\'') {
        // Exactly a quote, one printable non-space ASCII byte and a quote. For 'L' the token's
        // number is 76 and its text is "'L'".
        if (pos_ + 2 >= size_ || text_[pos_ + 2] != '\'' ||
            static_cast<unsigned char>(text_[pos_ + 1]) < 0x21 ||
            static_cast<unsigned char>(text_[pos_ + 1]) > 0x7e) {
          *error = PositionedMessage(token.at, "a character value is one letter in quotes, as 'L'");
          return false;
        }
        token.kind = TokenKind::kCharacter;
        token.number = static_cast<unsigned char>(text_[pos_ + 1]);
        token.text = std::string(text_ + pos_, 3);
        Advance();
        Advance();
        Advance();
      } else {
        // Two-character symbols are tried before one-character ones, so "<=" is one token rather
        // than "<" followed by "=".
        static const char* const kTwo[] = {"<=", ">=", "==", "!=", "&&", "||"};
        token.kind = TokenKind::kSymbol;
        for (const char* two : kTwo) {
          if (pos_ + 1 < size_ && text_[pos_] == two[0] && text_[pos_ + 1] == two[1]) {
            token.text = two;
          }
        }
        if (token.text.empty()) {
          // Any other byte is refused. CharacterAt quotes the whole UTF-8 character, not just its
          // first byte.
          if (std::string("()+-*/<>=,!").find(static_cast<char>(c)) == std::string::npos) {
            *error = PositionedMessage(token.at, "unexpected character '" +
                                                     CharacterAt(pos_) + "'");
            return false;
          }
          token.text = std::string(1, static_cast<char>(c));
        }
        token.symbol = SymbolCode(token.text.c_str());
        for (std::size_t i = 0; i < token.text.size(); ++i) Advance();
        // A stray ")" at depth 0 does not make the depth negative, so later newlines still end
        // statements.
        if (token.text == "(") ++depth;
        if (token.text == ")" && depth > 0) --depth;
      }
      tokens->push_back(token);
    }
  }

 private:
  SourcePosition Here() const { return {line_, column_}; }

  // The column counts characters: UTF-8 continuation bytes (10xxxxxx) advance pos_ but not
  // column_, so a two-byte "é" adds one column.
  void Advance() {
    // Tokens begin on the first byte of a character, where the column is
    // one more than the characters before it on the line.
    if (text_[pos_] == '\n') {
      ++line_;
      column_ = 1;
    } else if ((static_cast<unsigned char>(text_[pos_]) & 0xC0) != 0x80) {
      ++column_;
    }
    ++pos_;
  }

  void SkipBlanksAndComments() {
    while (pos_ < size_) {
      const char c = text_[pos_];
      if (c == ' ' || c == '\t' || c == '\r') {
        Advance();
      } else if (c == '#') {
        while (pos_ < size_ && text_[pos_] != '\n') Advance();
      } else {
        return;
      }
    }
  }

  bool ReadNumber(Token* token, std::string* error) {
    token->kind = TokenKind::kNumber;
    std::size_t end = pos_;
    // Digits and dots are taken greedily, so "1.2.3" is read whole and then refused by the strtod
    // end check below.
    while (end < size_ && (std::isdigit(static_cast<unsigned char>(text_[end])) || text_[end] == '.'))
      ++end;
    // The exponent is taken only when a digit follows "e", "e+" or "e-". In "2ex" the number is 2
    // and "ex" becomes a name token.
    if (end < size_ && (text_[end] == 'e' || text_[end] == 'E')) {
      std::size_t exponent = end + 1;
      if (exponent < size_ && (text_[exponent] == '+' || text_[exponent] == '-')) ++exponent;
      if (exponent < size_ && std::isdigit(static_cast<unsigned char>(text_[exponent]))) {
        end = exponent;
        while (end < size_ && std::isdigit(static_cast<unsigned char>(text_[end]))) ++end;
      }
    }
    token->text.assign(text_ + pos_, end - pos_);
    char* stop = nullptr;
    errno = 0;
    token->number = std::strtod(token->text.c_str(), &stop);
    // The whole spelling must convert and stay finite, so "1e999" is refused here.
    if (stop != token->text.c_str() + token->text.size() || !std::isfinite(token->number) ||
        errno == ERANGE) {
      *error = PositionedMessage(token->at, "\"" + token->text + "\" is not a number");
      return false;
    }
    while (pos_ < end) Advance();
    return true;
  }

  // Extends past UTF-8 continuation bytes so the error message shows the complete character.
  std::string CharacterAt(std::size_t at) const {
    std::size_t end = at + 1;
    while (end < size_ && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) ++end;
    return std::string(text_ + at, end - at);
  }

  const char* text_;
  std::size_t size_;
  std::size_t pos_ = 0;
  int line_ = 1;
  int column_ = 1;
};

// Recursive descent over the token vector, appending parameters, solids, connections and
// expression nodes to program_. error_ is set by Run before any Fail can run.
class Parser {
 public:
  Parser(std::vector<Token> tokens, ModelProgram* program)
      : tokens_(std::move(tokens)), program_(program) {}

  // The header must come first. After it, each statement is separated by line ends, and parsing
  // stops at kEnd.
  bool Run(std::string* error) {
    error_ = error;
    SkipEmptyLines();
    if (!ParseHeader()) return false;
    while (true) {
      SkipEmptyLines();
      if (Peek().kind == TokenKind::kEnd) return true;
      if (!ParseStatement()) return false;
    }
  }

 private:
  const Token& Peek() const { return tokens_[pos_]; }
  // Never moves past the final kEnd token, so reading beyond the end keeps returning kEnd. The
  // references it returns stay valid because tokens_ is not changed after construction.
  const Token& Take() { return tokens_[pos_ < tokens_.size() - 1 ? pos_++ : pos_]; }
  bool IsSymbol(const char* symbol) const {
    return Peek().kind == TokenKind::kSymbol && Peek().symbol == SymbolCode(symbol);
  }
  bool IsName(const char* name) const {
    return Peek().kind == TokenKind::kName && Peek().text == name;
  }

  // Returns false so that callers can write "return Fail(...)".
  bool Fail(const SourcePosition& at, const std::string& message) {
    *error_ = PositionedMessage(at, message);
    return false;
  }
  static std::string Describe(const Token& token) {
    switch (token.kind) {
      case TokenKind::kEndOfLine:
        return "the end of the line";
      case TokenKind::kEnd:
        return "the end of the text";
      default:
        return "\"" + token.text + "\"";
    }
  }
  bool Expect(const char* symbol) {
    if (IsSymbol(symbol)) {
      Take();
      return true;
    }
    return Fail(Peek().at, std::string("expected \"") + symbol + "\", found " + Describe(Peek()));
  }

  void SkipEmptyLines() {
    while (Peek().kind == TokenKind::kEndOfLine) Take();
  }

  // Checks for a line end but does not consume it; Run's SkipEmptyLines does that.
  bool EndOfStatement() {
    if (Peek().kind == TokenKind::kEndOfLine || Peek().kind == TokenKind::kEnd) return true;
    return Fail(Peek().at, "unexpected " + Describe(Peek()) + " at the end of the statement");
  }

  bool ParseHeader() {
    const Token& first = Peek();
    if (first.kind != TokenKind::kName || first.text != kFormatWord) {
      return Fail(first.at, std::string("a model text begins with \"") + kFormatWord + " " +
                                std::to_string(kFormatVersion) + "\"");
    }
    Take();
    const Token& version = Take();
    // The number is compared by value, so "1.0" is accepted like "1".
    if (version.kind != TokenKind::kNumber || version.number != kFormatVersion) {
      return Fail(version.at, "unsupported model format version " + Describe(version) +
                                  " (this library reads version 1)");
    }
    return EndOfStatement();
  }

  // Dispatches on the first word of the statement; each statement kind consumes its own keyword.
  bool ParseStatement() {
    const Token& word = Peek();
    if (word.kind != TokenKind::kName) {
      return Fail(word.at, "expected a statement (param, box, cylinder, section or "
                           "connection), found " + Describe(word));
    }
    if (word.text == "param") return ParseParameter();
    if (word.text == "box") return ParseSolid(SolidKind::kBox);
    if (word.text == "cylinder") return ParseSolid(SolidKind::kCylinder);
    if (word.text == "section") return ParseSolid(SolidKind::kSection);
    if (word.text == "connection") return ParseConnection();
    return Fail(word.at, "unknown statement \"" + word.text + "\"");
  }

  bool ParseParameter() {
    Take();
    const Token& name = Take();
    if (name.kind != TokenKind::kName) {
      return Fail(name.at, "expected a parameter name, found " + Describe(name));
    }
    // Reserved words are refused first, so "param box = 1" gets this message rather than a
    // duplicate error.
    if (ReservedWords().count(name.text) != 0) {
      return Fail(name.at, "\"" + name.text + "\" is a reserved word, not a parameter name");
    }
    if (program_->FindParameter(name.text) >= 0) {
      return Fail(name.at, "parameter \"" + name.text + "\" is declared twice");
    }
    Parameter parameter;
    parameter.name = name.text;
    parameter.at = name.at;
    // Reading the default before registering the name means a default can refer only to earlier
    // parameters, which allows them to be evaluated in declaration order.
    if (!Expect("=")) return false;
    if (!ParseExpression(&parameter.defaultValue)) return false;
    // Declared after its default is read, so a default cannot name itself.
    program_->parameterIndex[parameter.name] = static_cast<int>(program_->parameters.size());
    program_->parameters.push_back(parameter);
    return EndOfStatement();
  }

  // Clauses "word value" in any order until the end of the statement; each
  // word at most once.
  bool ParseClauses(const std::set<std::string>& allowed, std::set<std::string>* seen,
                    const std::function<bool(const std::string&)>& parseValue) {
    // Stops at the line end without consuming it. The value parser for each word consumes its own
    // tokens.
    while (Peek().kind != TokenKind::kEndOfLine && Peek().kind != TokenKind::kEnd) {
      const Token& word = Take();
      if (word.kind != TokenKind::kName || allowed.count(word.text) == 0) {
        std::string list;
        // The allowed words are listed in the set's sorted order.
        for (const std::string& a : allowed) list += (list.empty() ? "" : ", ") + a;
        return Fail(word.at, "unexpected " + Describe(word) + " (expected one of: " + list + ")");
      }
      if (!seen->insert(word.text).second) {
        return Fail(word.at, "\"" + word.text + "\" is given twice");
      }
      if (!parseValue(word.text)) return false;
    }
    return true;
  }

  bool Require(const SourcePosition& at, const char* statement, const std::set<std::string>& seen,
               const std::vector<const char*>& required) {
    // Reports the first missing word in the order of required, at the statement's position.
    for (const char* word : required) {
      if (seen.count(word) == 0) {
        return Fail(at, std::string(statement) + " needs \"" + word + "\"");
      }
    }
    return true;
  }

  bool ParseSolid(SolidKind kind) {
    Solid solid;
    solid.kind = kind;
    solid.at = Peek().at;
    // The keyword's text is copied before Take moves on, so it names the statement in Require's
    // message.
    const std::string statement = Take().text;
    std::set<std::string> allowed;
    std::vector<const char*> required;
    // A box needs at and size. A cylinder also accepts ref and segments, and a section adds the
    // required from and to.
    if (kind == SolidKind::kBox) {
      allowed = {"at", "size", "when"};
      required = {"at", "size"};
    } else {
      allowed = {"at", "axis", "ref", "radius", "length", "segments", "when"};
      required = {"at", "axis", "radius", "length"};
      if (kind == SolidKind::kSection) {
        allowed.insert("from");
        allowed.insert("to");
        required.push_back("from");
        required.push_back("to");
      }
    }
    std::set<std::string> seen;
    auto value = [&](const std::string& word) {
      if (word == "at") return ParseVector(&solid.origin);
      if (word == "size") return ParseVector(&solid.size);
      if (word == "axis") return ParseVector(&solid.axis);
      if (word == "ref") {
        solid.hasReference = true;
        return ParseVector(&solid.reference);
      }
      if (word == "radius") return ParseExpression(&solid.radius);
      if (word == "length") return ParseExpression(&solid.length);
      if (word == "from") return ParseExpression(&solid.from);
      if (word == "to") return ParseExpression(&solid.to);
      if (word == "segments") return ParseExpression(&solid.segments);
      // Only "when" can reach this line, because ParseClauses admits only words from allowed and
      // every other allowed word returns above.
      return ParseExpression(&solid.when);
    };
    if (!ParseClauses(allowed, &seen, value)) return false;
    if (!Require(solid.at, statement.c_str(), seen, required)) return false;
    program_->solids.push_back(solid);
    return true;
  }

  bool ParseConnection() {
    Connection connection;
    connection.at = Take().at;
    const Token& number = Take();
    // The number must be whole and between 201 and 217, so "201.5" and "218" are both refused.
    if (number.kind != TokenKind::kNumber || number.number != std::floor(number.number) ||
        number.number < 201 || number.number > 217) {
      return Fail(number.at, "a connection point number is a whole number from 201 to 217, "
                             "found " + Describe(number));
    }
    connection.number = static_cast<int>(number.number);
    // The scan covers the connections parsed so far, so the second use of a number is the one
    // reported.
    for (const Connection& other : program_->connections) {
      if (other.number == connection.number) {
        return Fail(number.at, "connection point " + number.text + " is defined twice");
      }
    }
    std::set<std::string> seen;
    auto value = [&](const std::string& word) {
      if (word == "at") return ParseVector(&connection.position);
      if (word == "direction") return ParseVector(&connection.direction);
      if (word == "normal") return ParseVector(&connection.normal);
      if (word == "kind") return ParseExpression(&connection.kind);
      if (word == "values") {
        connection.hasValues = true;
        return ParseVector(&connection.values);
      }
      return ParseExpression(&connection.when);
    };
    if (!ParseClauses({"at", "direction", "normal", "kind", "values", "when"}, &seen, value))
      return false;
    if (!Require(connection.at, "connection", seen, {"at", "direction", "normal", "kind"}))
      return false;
    program_->connections.push_back(connection);
    return true;
  }

  // Expects exactly "(x, y, z)": three expressions separated by commas. The position recorded is
  // that of the "(".
  bool ParseVector(VectorExpr* vector) {
    vector->at = Peek().at;
    if (!Expect("(")) return false;
    for (int i = 0; i < 3; ++i) {
      if (i > 0 && !Expect(",")) return false;
      if (!ParseExpression(&vector->component[i])) return false;
    }
    return Expect(")");
  }

  // Appends a node whose operands are indices of nodes already in the list, or -1 when unused, so
  // every operand precedes the node that uses it. height is one more than the tallest operand: if
  // a, b and c have height h, then b*c has h+1 and a+b*c has h+2.
  int Add(ExprOp op, const SourcePosition& at, int a = -1, int b = -1, int c = -1) {
    Expr e;
    e.op = op;
    e.at = at;
    e.operand[0] = a;
    e.operand[1] = b;
    e.operand[2] = c;
    for (int operand : e.operand) {
      if (operand >= 0) {
        e.height = std::max(e.height, program_->expressions[operand].height + 1);
      }
    }
    program_->expressions.push_back(e);
    return static_cast<int>(program_->expressions.size() - 1);
  }

  bool ParseExpression(int* out) {
    // The nesting count starts again for each top-level expression. Nested parts go through
    // ParseOr, not through this method, so the count is not reset inside an expression.
    depth_ = 0;
    const SourcePosition at = Peek().at;
    if (!ParseOr(out)) return false;
    // Only the root's height is checked, since it is the largest in the tree. The error points at
    // the expression's first token.
    if (program_->expressions[*out].height > kMaxExpressionHeight) {
      return Fail(at, "expression too long (more than " + std::to_string(kMaxExpressionHeight) +
                          " operations in a chain)");
    }
    return true;
  }

  bool Deeper(const SourcePosition& at) {
    // Each prefix operator and each parenthesis level passes through ParseUnary and adds one here.
    // So 65 leading "-" signs are refused.
    if (++depth_ > kMaxNesting) return Fail(at, "expression nested too deeply");
    return true;
  }

  // One level of left-associative binary operators.
  struct BinaryOperator {
    const char* symbol;
    ExprOp op;
  };
  template <std::size_t N>
  bool ParseBinary(int* out, const BinaryOperator (&ops)[N], bool (Parser::*next)(int*)) {
    // Operators at the same level group from the left, so "a-b-c" becomes (a-b)-c.
    if (!(this->*next)(out)) return false;
    while (true) {
      const BinaryOperator* match = nullptr;
      if (Peek().kind == TokenKind::kSymbol) {
        for (const BinaryOperator& op : ops) {
          // Symbols are compared as SymbolCode values. Since "<=" is a single token, it never
          // matches the "<" entry.
          if (Peek().symbol == SymbolCode(op.symbol)) match = &op;
        }
      }
      if (match == nullptr) return true;
      const SourcePosition at = Take().at;
      int right = -1;
      if (!(this->*next)(&right)) return false;
      *out = Add(match->op, at, *out, right);
    }
  }

  // Precedence runs from "||" (lowest) through "&&", the comparisons, "+" and "-", and "*" and
  // "/", down to the prefix operators. Comparisons also chain from the left, so "a<b<c" is
  // (a<b)<c.
  bool ParseOr(int* out) {
    static const BinaryOperator kOps[] = {{"||", ExprOp::kOr}};
    return ParseBinary(out, kOps, &Parser::ParseAnd);
  }
  bool ParseAnd(int* out) {
    static const BinaryOperator kOps[] = {{"&&", ExprOp::kAnd}};
    return ParseBinary(out, kOps, &Parser::ParseComparison);
  }
  bool ParseComparison(int* out) {
    static const BinaryOperator kOps[] = {{"==", ExprOp::kEqual},     {"!=", ExprOp::kNotEqual},
                                          {"<", ExprOp::kLess},       {"<=", ExprOp::kLessEqual},
                                          {">", ExprOp::kGreater},    {">=", ExprOp::kGreaterEqual}};
    return ParseBinary(out, kOps, &Parser::ParseSum);
  }
  bool ParseSum(int* out) {
    static const BinaryOperator kOps[] = {{"+", ExprOp::kAdd}, {"-", ExprOp::kSubtract}};
    return ParseBinary(out, kOps, &Parser::ParseTerm);
  }
  bool ParseTerm(int* out) {
    static const BinaryOperator kOps[] = {{"*", ExprOp::kMultiply}, {"/", ExprOp::kDivide}};
    return ParseBinary(out, kOps, &Parser::ParseUnary);
  }

  bool ParseUnary(int* out) {
    const SourcePosition at = Peek().at;
    if (!Deeper(at)) return false;
    bool ok;
    if (IsSymbol("-") || IsSymbol("!") || IsSymbol("+")) {
      const std::string symbol = Take().text;
      int operand = -1;
      ok = ParseUnary(&operand);
      if (ok) {
        *out = symbol == "+" ? operand
                             : Add(symbol == "-" ? ExprOp::kNegate : ExprOp::kNot, at, operand);
      }
    } else {
      ok = ParsePrimary(out);
    }
    // The depth is lowered on both success and failure, so it tracks only the current nesting.
    --depth_;
    return ok;
  }

  bool ParsePrimary(int* out) {
    // The token is copied, not referenced, because ParseName and Fail read it after further Take
    // calls.
    const Token token = Take();
    switch (token.kind) {
      case TokenKind::kNumber:
      // A character value becomes a plain constant, so 'L' in the text is the number 76.
      case TokenKind::kCharacter:
        *out = Add(ExprOp::kNumber, token.at);
        program_->expressions[*out].number = token.number;
        return true;
      case TokenKind::kName:
        return ParseName(token, out);
      case TokenKind::kSymbol:
        if (token.text == "(") {
          // Parentheses add no node of their own; they only change the grouping.
          if (!ParseOr(out)) return false;
          return Expect(")");
        }
        break;
      default:
        break;
    }
    return Fail(token.at, "expected a number, a parameter or \"(\", found " + Describe(token));
  }

  bool ParseName(const Token& token, int* out) {
    static const std::vector<std::pair<const char*, std::pair<ExprOp, int>>> kFunctions = {
        {"min", {ExprOp::kMin, 2}},
        {"max", {ExprOp::kMax, 2}},
        {"abs", {ExprOp::kAbs, 1}},
        {"sqrt", {ExprOp::kSqrt, 1}},
        {"floor", {ExprOp::kFloor, 1}},
        {"ceil", {ExprOp::kCeil, 1}},
        {"if", {ExprOp::kIf, 3}}};
    for (const auto& function : kFunctions) {
      // A name counts as a function only when "(" follows it. Otherwise the loop stops and the
      // name is looked up as a parameter; for a function name that lookup always fails, because
      // such names are reserved.
      if (!IsSymbol("(")) break;  // a function name is always followed by "("
      if (token.text != function.first) continue;
      if (!Expect("(")) return false;
      int args[3] = {-1, -1, -1};
      // The argument count is fixed per function, so "min(a)" fails at Expect(",") and "abs(a, b)"
      // fails at Expect(")"). Unused operand slots stay -1.
      for (int i = 0; i < function.second.second; ++i) {
        if (i > 0 && !Expect(",")) return false;
        if (!ParseOr(&args[i])) return false;
      }
      if (!Expect(")")) return false;
      *out = Add(function.second.first, token.at, args[0], args[1], args[2]);
      return true;
    }
    const int parameter = program_->FindParameter(token.text);
    // Only parameters declared before this point are found, which is why a parameter's default
    // cannot name itself or a later parameter.
    if (parameter < 0) {
      return Fail(token.at, "unknown parameter \"" + token.text + "\"");
    }
    *out = Add(ExprOp::kParameter, token.at);
    program_->expressions[*out].parameter = parameter;
    return true;
  }

  std::vector<Token> tokens_;
  std::size_t pos_ = 0;
  ModelProgram* program_;
  std::string* error_ = nullptr;
  int depth_ = 0;
};

}  // namespace

bool ParseModelText(const char* text, std::size_t size, ModelProgram* program,
                    std::string* error) {
  *program = ModelProgram();
  if (text == nullptr || size == 0) {
    *error = PositionedMessage({1, 1}, "the model text is empty");
    return false;
  }
  if (size > kMaxModelText) {
    *error = PositionedMessage({1, 1}, "the model text is larger than 16 MiB");
    return false;
  }
  std::vector<Token> tokens;
  // The whole text is tokenized before parsing starts, so any tokenizer error is reported before
  // any grammar error.
  if (!Tokenizer(text, size).Run(&tokens, error)) return false;
  return Parser(std::move(tokens), program).Run(error);
}

}  // namespace modellib
