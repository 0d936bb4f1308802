#include "css_colour.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace lw::web {

namespace {

constexpr double kPi = 3.14159265358979323846;

// One component: a number with its unit ("" for a plain number, "%" or an
// angle's unit), or "none".
struct Value {
  double number = 0;
  QString unit;
  bool none = false;
};

std::optional<Value> ReadValue(const QString& token) {
  if (token == QLatin1String("none")) return Value{0, QString(), true};
  static const QRegularExpression number(
      QStringLiteral("^([+-]?(?:\\d+\\.?\\d*|\\.\\d+)(?:e[+-]?\\d+)?)(%|deg|grad|rad|turn)?$"));
  const QRegularExpressionMatch m = number.match(token);
  if (!m.hasMatch()) return std::nullopt;
  return Value{m.captured(1).toDouble(), m.captured(2), false};
}

bool IsPlainOrPercent(const Value& v) { return v.none || v.unit.isEmpty() || v.unit == QLatin1String("%"); }

bool IsHue(const Value& v) { return v.none || v.unit != QLatin1String("%"); }

double Degrees(const Value& v) {
  if (v.unit == QLatin1String("grad")) return v.number * 0.9;
  if (v.unit == QLatin1String("rad")) return v.number * 180 / kPi;
  if (v.unit == QLatin1String("turn")) return v.number * 360;
  return v.number;
}

// A number or a percentage of `full`; "none" is zero.
double Scaled(const Value& v, double full) {
  if (v.none) return 0;
  return v.unit == QLatin1String("%") ? v.number / 100 * full : v.number;
}

double Clamp01(double x) { return std::clamp(x, 0.0, 1.0); }

QColor Rgb(double r, double g, double b, double alpha) {
  QColor c;
  c.setRgbF(float(Clamp01(r)), float(Clamp01(g)), float(Clamp01(b)), float(Clamp01(alpha)));
  return c;
}

double Encoded(double linear) {  // sRGB transfer
  const double sign = linear < 0 ? -1 : 1, a = std::abs(linear);
  return sign * (a <= 0.0031308 ? 12.92 * a : 1.055 * std::pow(a, 1 / 2.4) - 0.055);
}

double Linear(double encoded) {
  const double sign = encoded < 0 ? -1 : 1, a = std::abs(encoded);
  return sign * (a <= 0.04045 ? a / 12.92 : std::pow((a + 0.055) / 1.055, 2.4));
}

QColor FromLinear(double r, double g, double b, double alpha) { return Rgb(Encoded(r), Encoded(g), Encoded(b), alpha); }

QColor FromXyzD65(double x, double y, double z, double alpha) {
  return FromLinear(3.2409699419 * x - 1.5373831776 * y - 0.4986107603 * z,
                    -0.9692436363 * x + 1.8759675015 * y + 0.0415550574 * z,
                    0.0556300797 * x - 0.2039769589 * y + 1.0569715142 * z, alpha);
}

QColor FromXyzD50(double x, double y, double z, double alpha) {
  // Bradford adaptation D50 to D65.
  return FromXyzD65(0.9554734528 * x - 0.0230985368 * y + 0.0632593086 * z,
                    -0.0283697093 * x + 1.0099954580 * y + 0.0210413990 * z,
                    0.0123140016 * x - 0.0205076964 * y + 1.3303659366 * z, alpha);
}

QColor FromLab(double l, double a, double b, double alpha) {
  const double fy = (l + 16) / 116, fx = fy + a / 500, fz = fy - b / 200;
  const auto f = [](double t) { return t > 6.0 / 29 ? t * t * t : 3 * (6.0 / 29) * (6.0 / 29) * (t - 4.0 / 29); };
  return FromXyzD50(0.3457 / 0.3585 * f(fx), f(fy), (1 - 0.3457 - 0.3585) / 0.3585 * f(fz), alpha);
}

QColor FromOklab(double l, double a, double b, double alpha) {
  const double l_ = l + 0.3963377774 * a + 0.2158037573 * b;
  const double m_ = l - 0.1055613458 * a - 0.0638541728 * b;
  const double s_ = l - 0.0894841775 * a - 1.2914855480 * b;
  const double L = l_ * l_ * l_, M = m_ * m_ * m_, S = s_ * s_ * s_;
  return FromLinear(4.0767416621 * L - 3.3077115913 * M + 0.2309699292 * S,
                    -1.2684380046 * L + 2.6097574011 * M - 0.3413193965 * S,
                    -0.0041960863 * L - 0.7034186147 * M + 1.7076147010 * S, alpha);
}

QColor FromHsl(double hue, double s, double l, double alpha) {
  hue = std::fmod(std::fmod(hue, 360) + 360, 360);
  s = Clamp01(s);
  l = Clamp01(l);
  const auto f = [&](double n) {
    const double k = std::fmod(n + hue / 30, 12);
    return l - s * std::min(l, 1 - l) * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
  };
  return Rgb(f(0), f(8), f(4), alpha);
}

QColor FromHwb(double hue, double w, double b, double alpha) {
  w = Clamp01(w);
  b = Clamp01(b);
  if (w + b >= 1) return Rgb(w / (w + b), w / (w + b), w / (w + b), alpha);
  const QColor pure = FromHsl(hue, 1, 0.5, 1);
  const auto mix = [&](double c) { return c * (1 - w - b) + w; };
  return Rgb(mix(pure.redF()), mix(pure.greenF()), mix(pure.blueF()), alpha);
}

// The arguments of a function: either all separated by commas (the legacy
// syntax; `commas` true) or by blanks with an optional "/ alpha" at the end.
bool SplitArguments(const QString& inside, QStringList* parts, std::optional<QString>* alpha, bool* commas) {
  *alpha = std::nullopt;
  *commas = inside.contains(QLatin1Char(','));
  if (*commas) {
    if (inside.contains(QLatin1Char('/'))) return false;
    for (const QString& part : inside.split(QLatin1Char(','))) {
      const QString t = part.trimmed();
      if (t.isEmpty() || t.contains(QRegularExpression(QStringLiteral("\\s")))) return false;
      *parts << t;
    }
    return true;
  }
  QString body = inside;
  const qsizetype slash = inside.indexOf(QLatin1Char('/'));
  if (slash >= 0) {
    const QString a = inside.mid(slash + 1).trimmed();
    if (a.isEmpty() || a.contains(QRegularExpression(QStringLiteral("[\\s/]")))) return false;
    *alpha = a;
    body = inside.left(slash);
  }
  *parts = body.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
  return true;
}

QColor FromFunction(const QString& name, const QString& inside) {
  QStringList parts;
  std::optional<QString> alphaText;
  bool commas = false;
  if (!SplitArguments(inside, &parts, &alphaText, &commas)) return QColor();
  const bool legacyName = name == QLatin1String("rgb") || name == QLatin1String("rgba") ||
                          name == QLatin1String("hsl") || name == QLatin1String("hsla");
  if (commas && !legacyName) return QColor();
  if (commas) {
    if (parts.size() == 4) alphaText = parts.takeLast();
    if (parts.size() != 3) return QColor();
  }
  double alpha = 1;
  if (alphaText) {
    const std::optional<Value> a = ReadValue(*alphaText);
    if (!a || !IsPlainOrPercent(*a) || (commas && a->none)) return QColor();
    alpha = Scaled(*a, 1);
  }
  QString space;
  if (name == QLatin1String("color")) {
    if (parts.size() != 4) return QColor();
    space = parts.takeFirst();
  }
  if (parts.size() != 3) return QColor();
  std::array<Value, 3> v;
  for (int i = 0; i < 3; ++i) {
    const std::optional<Value> value = ReadValue(parts[i]);
    if (!value || (commas && value->none)) return QColor();
    v[i] = *value;
  }
  if (name == QLatin1String("rgb") || name == QLatin1String("rgba")) {
    for (const Value& c : v)
      if (!IsPlainOrPercent(c)) return QColor();
    // The legacy syntax takes three numbers or three percentages, not both.
    if (commas && !(v[0].unit == v[1].unit && v[1].unit == v[2].unit)) return QColor();
    return Rgb(Scaled(v[0], 255) / 255, Scaled(v[1], 255) / 255, Scaled(v[2], 255) / 255, alpha);
  }
  if (name == QLatin1String("hsl") || name == QLatin1String("hsla") || name == QLatin1String("hwb")) {
    if (!IsHue(v[0]) || !IsPlainOrPercent(v[1]) || !IsPlainOrPercent(v[2])) return QColor();
    if (commas && (v[1].unit != QLatin1String("%") || v[2].unit != QLatin1String("%"))) return QColor();
    const double hue = v[0].none ? 0 : Degrees(v[0]);
    // Percentages, or from CSS Color 4 on plain numbers of 0 to 100.
    const double a = v[1].none ? 0 : v[1].number / 100, b = v[2].none ? 0 : v[2].number / 100;
    return name == QLatin1String("hwb") ? FromHwb(hue, a, b, alpha) : FromHsl(hue, a, b, alpha);
  }
  if (name == QLatin1String("lab") || name == QLatin1String("oklab")) {
    for (const Value& c : v)
      if (!IsPlainOrPercent(c)) return QColor();
    if (name == QLatin1String("lab")) return FromLab(Scaled(v[0], 100), Scaled(v[1], 125), Scaled(v[2], 125), alpha);
    return FromOklab(Scaled(v[0], 1), Scaled(v[1], 0.4), Scaled(v[2], 0.4), alpha);
  }
  if (name == QLatin1String("lch") || name == QLatin1String("oklch")) {
    if (!IsPlainOrPercent(v[0]) || !IsPlainOrPercent(v[1]) || !IsHue(v[2])) return QColor();
    const double h = (v[2].none ? 0 : Degrees(v[2])) * kPi / 180;
    if (name == QLatin1String("lch")) {
      const double c = Scaled(v[1], 150);
      return FromLab(Scaled(v[0], 100), c * std::cos(h), c * std::sin(h), alpha);
    }
    const double c = Scaled(v[1], 0.4);
    return FromOklab(Scaled(v[0], 1), c * std::cos(h), c * std::sin(h), alpha);
  }
  if (name == QLatin1String("color")) {
    static const QStringList spaces = {"srgb",    "srgb-linear", "display-p3", "a98-rgb", "prophoto-rgb",
                                       "rec2020", "xyz",         "xyz-d50",    "xyz-d65"};
    if (!spaces.contains(space)) return QColor();
    for (const Value& c : v)
      if (!IsPlainOrPercent(c)) return QColor();
    const double x = Scaled(v[0], 1), y = Scaled(v[1], 1), z = Scaled(v[2], 1);
    if (space == QLatin1String("srgb-linear")) return FromLinear(x, y, z, alpha);
    if (space == QLatin1String("xyz") || space == QLatin1String("xyz-d65")) return FromXyzD65(x, y, z, alpha);
    if (space == QLatin1String("xyz-d50")) return FromXyzD50(x, y, z, alpha);
    if (space == QLatin1String("display-p3"))
      return FromXyzD65(0.4865709486 * Linear(x) + 0.2656676932 * Linear(y) + 0.1982172852 * Linear(z),
                        0.2289745641 * Linear(x) + 0.6917385218 * Linear(y) + 0.0792869141 * Linear(z),
                        0.0451133819 * Linear(y) + 1.0439443689 * Linear(z), alpha);
    // The other RGB spaces are near enough to sRGB for the colour behind
    // an icon.
    return Rgb(x, y, z, alpha);
  }
  return QColor();
}

QColor FromHex(const QString& digits) {
  static const QRegularExpression hex(QStringLiteral("^[0-9a-f]+$"));
  if (!hex.match(digits).hasMatch()) return QColor();
  const qsizetype n = digits.size();
  if (n != 3 && n != 4 && n != 6 && n != 8) return QColor();
  const int step = n <= 4 ? 1 : 2;
  const auto channel = [&](int i) {
    const int value = digits.mid(i * step, step).toInt(nullptr, 16);
    return step == 1 ? value * 17 : value;
  };
  return QColor(channel(0), channel(1), channel(2), n == 4 || n == 8 ? channel(3) : 255);
}

}  // namespace

QColor CssColour(const QString& given) {
  const QString text = given.trimmed().toLower();
  if (text.isEmpty()) return QColor();
  if (text.startsWith(QLatin1Char('#'))) return FromHex(text.mid(1));
  static const QRegularExpression function(QStringLiteral("^([a-z]+)\\(([^()]*)\\)$"));
  if (const QRegularExpressionMatch m = function.match(text); m.hasMatch())
    return FromFunction(m.captured(1), m.captured(2).trimmed());
  static const QRegularExpression word(QStringLiteral("^[a-z]+$"));
  if (!word.match(text).hasMatch()) return QColor();
  // Qt knows the named colours of CSS 3 (the SVG list) and "transparent";
  // CSS 4 added one.
  if (text == QLatin1String("rebeccapurple")) return QColor(0x66, 0x33, 0x99);
  return QColor::fromString(text);
}

}  // namespace lw::web
