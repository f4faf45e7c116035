#include "core/office/Planilha.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <xlsxwriter.h>
#include <cmath>

namespace office {

QString formatoXlsx(const QString &formatoBrasileiro)
{
    const QString f = formatoBrasileiro;
    if (f.isEmpty() || f == QLatin1String("@"))
        return f;
    // Date and time formats keep their codes.
    bool numerico = false;
    for (QChar c : f)
        if (c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('?'))
            numerico = true;
    if (!numerico)
        return f;
    QString out, literal;
    auto fechaLiteral = [&] {
        if (literal.isEmpty())
            return;
        bool temLetra = false;
        for (QChar c : literal)
            if (c.isLetter()) temLetra = true;
        out += temLetra ? QLatin1Char('"') + literal + QLatin1Char('"') : literal;
        literal.clear();
    };
    for (int i = 0; i < f.size(); ++i) {
        const QChar c = f[i];
        if (c == QLatin1Char('"')) {
            fechaLiteral();
            const int fim = f.indexOf(QLatin1Char('"'), i + 1);
            const int ate = fim < 0 ? f.size() - 1 : fim;
            out += f.mid(i, ate - i + 1);
            i = ate;
        } else if (c == QLatin1Char('[')) {
            fechaLiteral();
            const int fim = f.indexOf(QLatin1Char(']'), i + 1);
            const int ate = fim < 0 ? f.size() - 1 : fim;
            out += f.mid(i, ate - i + 1);
            i = ate;
        } else if (c == QLatin1Char('\\') || c == QLatin1Char('_') || c == QLatin1Char('*')) {
            fechaLiteral();
            out += f.mid(i, 2);
            ++i;
        } else if (c == QLatin1Char('.')) {
            fechaLiteral();
            out += QLatin1Char(',');
        } else if (c == QLatin1Char(',')) {
            fechaLiteral();
            out += QLatin1Char('.');
        } else if (QStringLiteral("#0?%;@").contains(c)) {
            fechaLiteral();
            out += c;
        } else {
            literal += c;
        }
    }
    fechaLiteral();
    return out;
}

QColor corDoWindows(quint32 bgr)
{
    return QColor(bgr & 0xFF, (bgr >> 8) & 0xFF, (bgr >> 16) & 0xFF);
}

static QString chaveEstilo(const EstiloCelula &e)
{
    return e.formato + QLatin1Char('\x1f') + QString::number(e.tamanhoFonte) + (e.negrito ? u'B' : u'N') +
           (e.corFonte.isValid() ? e.corFonte.name() : QStringLiteral("-")) +
           (e.fundo.isValid() ? e.fundo.name() : QStringLiteral("-"));
}

Planilha::Planilha(QString nome) : m_nome(std::move(nome))
{
    m_estilos << EstiloCelula();
    m_indiceEstilos.insert(chaveEstilo(EstiloCelula()), 0);
}

int Planilha::estiloIndice(const EstiloCelula &e)
{
    const QString k = chaveEstilo(e);
    auto it = m_indiceEstilos.constFind(k);
    if (it != m_indiceEstilos.constEnd())
        return it.value();
    m_estilos << e;
    m_indiceEstilos.insert(k, m_estilos.size() - 1);
    return m_estilos.size() - 1;
}

Celula &Planilha::celulaRef(int linha, int coluna)
{
    Q_ASSERT(linha >= 1 && coluna >= 1);
    if (m_linhas.size() < linha)
        m_linhas.resize(linha);
    QVector<Celula> &l = m_linhas[linha - 1];
    if (l.size() < coluna)
        l.resize(coluna);
    if (coluna > m_colunas)
        m_colunas = coluna;
    return l[coluna - 1];
}

void Planilha::escreve(int linha, int coluna, const QVariant &valor, bool formula)
{
    Celula &c = celulaRef(linha, coluna);
    c.valor = valor;
    c.formula = formula;
}

void Planilha::alteraEstilo(int linha, int coluna, const std::function<void(EstiloCelula &)> &altera)
{
    Celula &c = celulaRef(linha, coluna);
    EstiloCelula e = m_estilos[c.estilo];
    altera(e);
    c.estilo = estiloIndice(e);
}

const Celula *Planilha::celula(int linha, int coluna) const
{
    if (linha < 1 || linha > m_linhas.size())
        return nullptr;
    const QVector<Celula> &l = m_linhas[linha - 1];
    return coluna >= 1 && coluna <= l.size() ? &l[coluna - 1] : nullptr;
}

EstiloCelula Planilha::estilo(int linha, int coluna) const
{
    const Celula *c = celula(linha, coluna);
    return c ? m_estilos[c->estilo] : EstiloCelula();
}

void Planilha::setLarguraColuna(int coluna, double largura)
{
    m_larguras.insert(coluna, largura);
}

QString textoDaCelula(const QVariant &v)
{
    switch (v.typeId()) {
    case QMetaType::QDate: return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime: return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    case QMetaType::QTime: return v.toTime().toString(QStringLiteral("hh:mm:ss"));
    case QMetaType::Double: case QMetaType::Float:
        return QString::number(v.toDouble(), 'f', 2);
    default: return v.toString();
    }
}

void Planilha::autoAjustarColunas()
{
    QVector<int> maior(m_colunas + 1, 0);
    for (const auto &l : m_linhas)
        for (int c = 0; c < l.size(); ++c) {
            const Celula &cel = l[c];
            if (cel.formula || cel.valor.isNull())
                continue;
            int n = textoDaCelula(cel.valor).size();
            const EstiloCelula &e = m_estilos[cel.estilo];
            if (e.formato.contains(QLatin1String("R$")))
                n += 4;
            if (e.tamanhoFonte > 11)
                n = n * e.tamanhoFonte / 11;
            if (e.negrito)
                n += 1;
            maior[c + 1] = qMax(maior[c + 1], n);
        }
    for (int c = 1; c <= m_colunas; ++c)
        m_larguras.insert(c, qBound(4.0, maior[c] * 1.1 + 2.0, 100.0));
}

PastaDeTrabalho::PastaDeTrabalho() = default;
PastaDeTrabalho::~PastaDeTrabalho() = default;

Planilha *PastaDeTrabalho::adicionaPlanilha(const QString &nome)
{
    m_planilhas.push_back(std::make_unique<Planilha>(
        nome.isEmpty() ? QStringLiteral("Planilha%1").arg(m_planilhas.size() + 1) : nome));
    return m_planilhas.back().get();
}

static lxw_color_t corLxw(const QColor &c)
{
    return static_cast<lxw_color_t>((c.red() << 16) | (c.green() << 8) | c.blue());
}

static lxw_datetime dataLxw(const QDate &d, const QTime &t)
{
    lxw_datetime x{};
    if (d.isValid()) {
        x.year = d.year();
        x.month = d.month();
        x.day = d.day();
    }
    x.hour = t.hour();
    x.min = t.minute();
    x.sec = t.second() + t.msec() / 1000.0;
    return x;
}

bool PastaDeTrabalho::salvar(const QString &arquivo, QString *erro) const
{
    const QByteArray caminho = QFile::encodeName(arquivo);
    lxw_workbook_options opcoes{};
    opcoes.constant_memory = LXW_TRUE;   // rows are written in order; keeps big exports small in memory
    const QByteArray tmp = QFile::encodeName(QDir::tempPath());
    opcoes.tmpdir = const_cast<char *>(tmp.constData());
    lxw_workbook *wb = workbook_new_opt(caminho.constData(), &opcoes);
    if (!wb) {
        if (erro) *erro = QStringLiteral("Não foi possível criar o arquivo \"%1\".").arg(arquivo);
        return false;
    }
    bool ok = true;
    QString motivo;
    for (const auto &p : m_planilhas) {
        const QByteArray nome = p->nome().left(31).toUtf8();
        lxw_worksheet *ws = workbook_add_worksheet(wb, nome.constData());
        if (!ws) {
            ok = false;
            motivo = QStringLiteral("Nome de planilha inválido: \"%1\".").arg(p->nome());
            break;
        }
        for (int c = 1; c <= p->colunas(); ++c) {
            const double w = p->larguraColuna(c);
            if (w > 0)
                worksheet_set_column(ws, static_cast<lxw_col_t>(c - 1), static_cast<lxw_col_t>(c - 1), w, nullptr);
        }
        // One xlsx format per (style, implied date format).
        QHash<QString, lxw_format *> formatos;
        auto formato = [&](int estilo, const QString &implicito) -> lxw_format * {
            const EstiloCelula &e = p->estiloDoIndice(estilo);
            const QString codigo = e.formato.isEmpty() ? implicito : e.formato;
            if (estilo == 0 && codigo.isEmpty())
                return nullptr;
            const QString chave = QString::number(estilo) + QLatin1Char('|') + codigo;
            auto it = formatos.constFind(chave);
            if (it != formatos.constEnd())
                return it.value();
            lxw_format *f = workbook_add_format(wb);
            if (!codigo.isEmpty())
                format_set_num_format(f, codigo.toUtf8().constData());
            if (e.tamanhoFonte > 0)
                format_set_font_size(f, e.tamanhoFonte);
            if (e.negrito)
                format_set_bold(f);
            if (e.corFonte.isValid())
                format_set_font_color(f, corLxw(e.corFonte));
            if (e.fundo.isValid()) {
                format_set_pattern(f, LXW_PATTERN_SOLID);
                format_set_bg_color(f, corLxw(e.fundo));
            }
            formatos.insert(chave, f);
            return f;
        };
        for (int l = 1; l <= p->linhas() && ok; ++l) {
            for (int c = 1; c <= p->colunas(); ++c) {
                const Celula *cel = p->celula(l, c);
                if (!cel)
                    break;
                const lxw_row_t r = static_cast<lxw_row_t>(l - 1);
                const lxw_col_t k = static_cast<lxw_col_t>(c - 1);
                const QVariant &v = cel->valor;
                const bool texto = p->estiloDoIndice(cel->estilo).formato == QLatin1String("@");
                lxw_error rc = LXW_NO_ERROR;
                if (cel->formula) {
                    rc = worksheet_write_formula(ws, r, k, v.toString().toUtf8().constData(), formato(cel->estilo, {}));
                } else if (v.isNull() || !v.isValid()) {
                    if (cel->estilo != 0)
                        rc = worksheet_write_blank(ws, r, k, formato(cel->estilo, {}));
                } else if (texto && v.typeId() != QMetaType::QString) {
                    rc = worksheet_write_string(ws, r, k, textoDaCelula(v).toUtf8().constData(), formato(cel->estilo, {}));
                } else {
                    switch (v.typeId()) {
                    case QMetaType::QString: case QMetaType::QByteArray: case QMetaType::QChar:
                        rc = worksheet_write_string(ws, r, k, v.toString().toUtf8().constData(), formato(cel->estilo, {}));
                        break;
                    case QMetaType::Bool:
                        rc = worksheet_write_boolean(ws, r, k, v.toBool() ? 1 : 0, formato(cel->estilo, {}));
                        break;
                    case QMetaType::QDate: {
                        lxw_datetime d = dataLxw(v.toDate(), QTime(0, 0));
                        rc = worksheet_write_datetime(ws, r, k, &d, formato(cel->estilo, QStringLiteral("dd/mm/yyyy")));
                        break;
                    }
                    case QMetaType::QDateTime: {
                        const QDateTime dt = v.toDateTime();
                        lxw_datetime d = dataLxw(dt.date(), dt.time());
                        rc = worksheet_write_datetime(ws, r, k, &d,
                                                      formato(cel->estilo, QStringLiteral("dd/mm/yyyy hh:mm:ss")));
                        break;
                    }
                    case QMetaType::QTime: {
                        lxw_datetime d = dataLxw(QDate(), v.toTime());
                        rc = worksheet_write_datetime(ws, r, k, &d, formato(cel->estilo, QStringLiteral("hh:mm:ss")));
                        break;
                    }
                    default: {
                        bool num = false;
                        const double d = v.toDouble(&num);
                        if (num && std::isfinite(d))
                            rc = worksheet_write_number(ws, r, k, d, formato(cel->estilo, {}));
                        else
                            rc = worksheet_write_string(ws, r, k, v.toString().toUtf8().constData(),
                                                        formato(cel->estilo, {}));
                    }
                    }
                }
                if (rc != LXW_NO_ERROR) {
                    ok = false;
                    motivo = QString::fromUtf8(lxw_strerror(rc));
                    break;
                }
            }
        }
        if (!ok)
            break;
    }
    const lxw_error rc = workbook_close(wb);
    if (ok && rc != LXW_NO_ERROR) {
        ok = false;
        motivo = QString::fromUtf8(lxw_strerror(rc));
    }
    if (!ok) {
        QFile::remove(arquivo);
        if (erro) *erro = QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(arquivo, motivo);
    }
    return ok;
}

} // namespace office

#include <QDesktopServices>
#include <QUrl>

namespace office {

static std::function<bool(const QString &)> &abridor()
{
    static std::function<bool(const QString &)> a;
    return a;
}

bool abrirNoProgramaPadrao(const QString &arquivo)
{
    if (abridor())
        return abridor()(arquivo);
    return QDesktopServices::openUrl(QUrl::fromLocalFile(arquivo));
}

void definirAbridor(std::function<bool(const QString &)> a)
{
    abridor() = std::move(a);
}

} // namespace office
