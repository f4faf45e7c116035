/*
 * Loads a Word package into memory, edits its body as a DOM tree and writes the package back.
 * carregar splits the entries between raw bytes and three parsed XML parts, the edits work on that
 * shared state, and salvar joins both again in the original entry order. Text edits go paragraph
 * by paragraph over the joined text pieces, because a phrase may be split among several of them.
 * carregar has to succeed before the edits have a body to work on.
 */
#include "core/office/DocumentoWord.h"

#include <QBuffer>
#include <QDomDocument>
#include <QRegularExpression>
#include <QVector>
#include <quazip.h>
#include <quazipfile.h>
#include <quazipnewinfo.h>
#include <zlib.h>

#include "core/office/EntradaZip.h"

namespace office {

namespace {

const QString kCorpo = QStringLiteral("word/document.xml");
const QString kRelacoes = QStringLiteral("word/_rels/document.xml.rels");
const QString kTipos = QStringLiteral("[Content_Types].xml");
// Stands for a blank inside a run of blanks alone while the body is parsed: the DOM parser drops text
// nodes made only of white space, which in a document are real spaces.
const QChar kEspaco(0xE000);

bool ehPalavra(QChar c) { return c.isLetterOrNumber() || c == u'_'; }

// `procura` must not be empty, as its first and last characters are read. A guard is added only on
// a side that ends in a word character: NOME is not found in SOBRENOME or NOME_2, while {{x}} gets
// no guards and matches anywhere. Case is ignored.
QRegularExpression padraoPalavraInteira(const QString &procura)
{
    QString p = QRegularExpression::escape(procura);
    if (ehPalavra(procura.front()))
        p.prepend(QStringLiteral("(?<![\\p{L}\\p{N}_])"));
    if (ehPalavra(procura.back()))
        p.append(QStringLiteral("(?![\\p{L}\\p{N}_])"));
    return QRegularExpression(p, QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
}

// The paragraph an element belongs to (its nearest w:p ancestor).
QDomElement paragrafoDe(QDomNode n)
{
    // The search starts at the parent, so a paragraph nested in another yields the outer one,
    // never itself.
    for (n = n.parentNode(); !n.isNull(); n = n.parentNode())
        if (n.isElement() && n.toElement().tagName() == QLatin1String("w:p"))
            return n.toElement();
    return QDomElement();
}

// The text pieces (w:t) of a paragraph in order, not those of paragraphs nested in it.
QVector<QDomElement> pedacos(const QDomElement &p)
{
    QVector<QDomElement> r;
    // elementsByTagName also returns the descendants of nested paragraphs, such as those in a text
    // box. The ancestor test leaves each piece to one paragraph, so no text is edited or counted
    // twice.
    const QDomNodeList ts = p.elementsByTagName(QStringLiteral("w:t"));
    for (int i = 0; i < ts.count(); ++i) {
        const QDomElement t = ts.at(i).toElement();
        if (paragrafoDe(t) == p)
            r.push_back(t);
    }
    return r;
}

QString textoDoPedaco(const QDomElement &t) { return t.text().replace(kEspaco, QLatin1Char(' ')); }

// A QDomElement is a handle to a shared node, so the change reaches the document although `t` is
// passed by value. Without xml:space="preserve", Word may drop blanks at the ends of the text.
void defineTextoDoPedaco(QDomElement t, const QString &s)
{
    while (t.hasChildNodes())
        t.removeChild(t.firstChild());
    t.appendChild(t.ownerDocument().createTextNode(s));
    t.setAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
}

QString textoDoParagrafo(const QDomElement &p)
{
    QString s;
    for (const QDomElement &t : pedacos(p))
        s += textoDoPedaco(t);
    return s;
}

// Replaces the matches of `re` in the text of one paragraph; the replacement goes into the piece where
// a match starts, the rest of the match is cut from the pieces it spans.
int substituiNoParagrafo(const QDomElement &p, const QRegularExpression &re, const QString &novo)
{
    const QVector<QDomElement> ts = pedacos(p);
    if (ts.isEmpty())
        return 0;
    QVector<QString> textos;
    QVector<int> inicios, fins;
    QString todo;
    // `inicios` and `fins` place each piece in the joined text. "Caro NO" and "ME, ola" take 0-7
    // and 7-14, and NOME is found at 5-9 across both.
    for (const QDomElement &t : ts) {
        inicios.push_back(todo.size());
        textos.push_back(textoDoPedaco(t));
        todo += textos.back();
        fins.push_back(todo.size());
    }
    QVector<QPair<int, int>> achados;
    auto it = re.globalMatch(todo);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.capturedLength() > 0)
            achados.push_back({int(m.capturedStart()), int(m.capturedEnd())});
    }
    QVector<bool> mudou(ts.size(), false);
    // Matches are applied from last to first: the offsets describe the original text, and an edit
    // further right leaves those to its left valid. As the matches were collected beforehand, a
    // `novo` that contains the searched text is not replaced again.
    for (int k = achados.size() - 1; k >= 0; --k) {
        const int s = achados[k].first, e = achados[k].second;
        bool primeiro = true;
        for (int i = 0; i < ts.size(); ++i) {
            const int a = inicios[i], b = fins[i];
            if (b <= s || a >= e || a == b)
                continue;
            // The match is clipped to this piece and made relative to it. For NOME at 5-9, the
            // first piece is cut at 5-7 and receives `novo`, the second loses 0-2 and keeps ",
            // ola".
            const int de = std::max(s, a) - a, ate = std::min(e, b) - a;
            textos[i] = textos[i].left(de) + (primeiro ? novo : QString()) + textos[i].mid(ate);
            primeiro = false;
            mudou[i] = true;
        }
    }
    // Untouched pieces keep their nodes and attributes as they were loaded.
    for (int i = 0; i < ts.size(); ++i)
        if (mudou[i])
            defineTextoDoPedaco(ts[i], textos[i]);
    return achados.size();
}

// Reads the entry the zip is positioned on, so the caller moves to it first.
QByteArray lerDoZip(QuaZip &zip)
{
    QuaZipFile f(&zip);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray b = f.readAll();
    f.close();
    return b;
}

} // namespace

struct DocumentoWord::Dados {
    QStringList nomes;                  // entries of the package, in their order
    QHash<QString, QByteArray> partes;  // bytes of the entries not held as XML here
    QDomDocument corpo, relacoes, tipos;
    // A handle into `corpo`, not a copy: edits made through it are what salvar writes.
    QDomElement body;
    // Numbers the added images, so that their part names and relationship ids differ within one
    // document.
    int imagens = 0;
};

DocumentoWord::DocumentoWord() : d(new Dados) {}
DocumentoWord::~DocumentoWord() = default;
DocumentoWord::DocumentoWord(DocumentoWord &&) noexcept = default;
DocumentoWord &DocumentoWord::operator=(DocumentoWord &&) noexcept = default;

bool DocumentoWord::carregar(const QByteArray &docx, QString *erro)
{
    // The previous document is dropped at once, so a failed load does not bring it back.
    d.reset(new Dados);
    QByteArray copia = docx;
    QBuffer buf(&copia);
    QuaZip zip(&buf);
    auto falha = [&](const QString &m) { if (erro) *erro = m; return false; };
    if (!zip.open(QuaZip::mdUnzip))
        return falha(QStringLiteral("O arquivo não é um documento do Word (.docx)."));
    for (bool ok = zip.goToFirstFile(); ok; ok = zip.goToNextFile()) {
        const QString nome = zip.getCurrentFileName();
        d->nomes << nome;
        d->partes.insert(nome, lerDoZip(zip));
    }
    zip.close();
    if (!d->partes.contains(kCorpo))
        return falha(QStringLiteral("O arquivo não é um documento do Word (.docx)."));

    // Runs of blanks alone would be dropped by the parser: keep them as a private character.
    QString xml = QString::fromUtf8(d->partes.take(kCorpo));
    // Only a w:t holding nothing but blanks and tabs matches; w:tab or w:tbl do not, as a space or
    // > must follow the name. Each character found is swapped for one marker, so the length stays
    // the same.
    static const QRegularExpression soEspacos(QStringLiteral("(<w:t(?:\\s[^>]*)?>)([ \\t]+)(</w:t>)"));
    QString saida;
    qsizetype ultimo = 0;
    auto it = soEspacos.globalMatch(xml);
    while (it.hasNext()) {
        const auto m = it.next();
        saida += QStringView(xml).mid(ultimo, m.capturedStart(2) - ultimo);
        saida += QString(m.capturedLength(2), kEspaco);
        ultimo = m.capturedEnd(2);
    }
    saida += QStringView(xml).mid(ultimo);
    // Namespace processing is off, so elements and attributes are looked up by their prefixed
    // names, such as w:p and r:embed.
    if (!d->corpo.setContent(saida, false))
        return falha(QStringLiteral("O documento do Word está danificado (word/document.xml)."));
    d->body = d->corpo.documentElement().firstChildElement(QStringLiteral("w:body"));
    if (d->body.isNull())
        return falha(QStringLiteral("O documento do Word está danificado (word/document.xml)."));
    // These two parts may be absent. Their DOM then stays null, which salvar and substituiImagem
    // test before using it.
    if (d->partes.contains(kRelacoes))
        d->relacoes.setContent(d->partes.take(kRelacoes), false);
    if (d->partes.contains(kTipos))
        d->tipos.setContent(d->partes.take(kTipos), false);
    return true;
}

// Returns empty bytes on failure. The order of `nomes` decides the order of the entries, and a
// part missing from that list is not written.
QByteArray DocumentoWord::salvar() const
{
    QByteArray saida;
    QBuffer buf(&saida);
    QuaZip zip(&buf);
    if (!zip.open(QuaZip::mdCreate))
        return QByteArray();
    bool ok = true;
    auto grava = [&](const QString &nome, const QByteArray &bytes) {
        QuaZipFile f(&zip);
        if (!f.open(QIODevice::WriteOnly, entradaLegivel(nome), nullptr, 0, Z_DEFLATED, Z_DEFAULT_COMPRESSION)) {
            ok = false;
            return;
        }
        // The write stands before `&& ok` so that it runs even after an earlier failure, while a
        // false `ok` stays false. The zip error is read after close(), which finishes the
        // compressed entry.
        ok = f.write(bytes) == bytes.size() && ok;
        f.close();
        ok = ok && f.getZipError() == ZIP_OK;
    };
    for (const QString &nome : d->nomes) {
        if (nome == kCorpo) {
            // An indent of -1 adds no white space between elements. The blanks hidden by carregar
            // are then turned back into spaces.
            QString xml = d->corpo.toString(-1);
            xml.replace(kEspaco, QLatin1Char(' '));
            grava(nome, xml.toUtf8());
        } else if (nome == kRelacoes && !d->relacoes.isNull()) {
            grava(nome, d->relacoes.toByteArray(-1));
        } else if (nome == kTipos && !d->tipos.isNull()) {
            grava(nome, d->tipos.toByteArray(-1));
        } else {
            grava(nome, d->partes.value(nome));
        }
    }
    // Closing writes the zip's central directory, so `saida` is complete only after it and the
    // last error check has to follow it.
    zip.close();
    if (!ok || zip.getZipError() != ZIP_OK)
        return QByteArray();   // never half a document
    return saida;
}

int DocumentoWord::substituirTexto(const QString &procura, const QString &novo)
{
    if (procura.isEmpty() || d->body.isNull())
        return 0;
    const QRegularExpression re = padraoPalavraInteira(procura);
    int n = 0;
    // QDomNodeList is live and follows changes in the tree, so the paragraphs are copied to a
    // vector before their text is edited.
    const QDomNodeList ps = d->body.elementsByTagName(QStringLiteral("w:p"));
    QVector<QDomElement> lista;
    for (int i = 0; i < ps.count(); ++i)
        lista.push_back(ps.at(i).toElement());
    for (const QDomElement &p : lista)
        n += substituiNoParagrafo(p, re, novo);
    return n;
}

// The block is what stands between the two marker paragraphs, or the paragraph itself when it
// holds both markers. With zero rows it is removed if `removerSemLinhas` is set, else left
// unfilled. The result tells whether a usable pair of markers was found.
bool DocumentoWord::repeteBloco(const QString &inicio, const QString &fim, int linhas,
                                const std::function<void(int)> &preencheLinha, bool removerSemLinhas)
{
    // The paragraphs that are direct children of the body, or of a table cell, hold the markers.
    QDomElement p1, p2;
    const QDomNodeList ps = d->body.elementsByTagName(QStringLiteral("w:p"));
    for (int i = 0; i < ps.count(); ++i) {
        const QDomElement p = ps.at(i).toElement();
        const QString t = textoDoParagrafo(p);
        if (p1.isNull()) {
            const int a = t.indexOf(inicio, 0, Qt::CaseInsensitive);
            if (a >= 0) {
                p1 = p;
                // The end marker is sought after the start marker, so one standing earlier in the
                // same paragraph does not count. When it is not there, the search goes on in the
                // following paragraphs.
                if (t.indexOf(fim, a + inicio.size(), Qt::CaseInsensitive) >= 0) { p2 = p; break; }
            }
        } else if (t.contains(fim, Qt::CaseInsensitive)) {
            p2 = p;
            break;
        }
    }
    // Both markers need the same parent, because the block is gathered by walking siblings from
    // one to the other. A start in the body and an end inside a table cell give false.
    bool achou = !p1.isNull() && !p2.isNull() && p1.parentNode() == p2.parentNode();
    if (achou) {
        QVector<QDomNode> bloco;
        if (p1 == p2) {
            // The markers go before the paragraph is cloned, so the copies do not carry them.
            substituiNoParagrafo(p1, padraoPalavraInteira(inicio), QString());
            substituiNoParagrafo(p1, padraoPalavraInteira(fim), QString());
            bloco.push_back(p1);
        } else {
            for (QDomNode n = p1.nextSibling(); !n.isNull() && n != p2; n = n.nextSibling())
                bloco.push_back(n);
        }
        // The model is cloned before the first row is filled; later rows would otherwise repeat
        // the first row's values.
        QVector<QDomNode> modelo;
        for (const QDomNode &n : bloco)
            modelo.push_back(n.cloneNode(true));
        QDomNode ultimo = bloco.isEmpty() ? QDomNode(p1) : bloco.back();
        // Taken before the removal below, since a removed paragraph no longer has a parent.
        QDomNode pai = p1.parentNode();
        if (linhas <= 0 && removerSemLinhas) {
            for (QDomNode &n : bloco)
                pai.removeChild(n);
        }
        for (int i = 0; i < linhas; ++i) {
            // Row i is filled before the next copy is inserted, so a callback that replaces text
            // in the whole document does not touch later rows. For three rows: fill 0, insert,
            // fill 1, insert, fill 2.
            preencheLinha(i);
            if (i + 1 < linhas) {
                for (const QDomNode &m : modelo)
                    ultimo = pai.insertAfter(m.cloneNode(true), ultimo);
            }
        }
    }
    // The markers are removed from the whole body even when no block was found, so they do not
    // show in the finished document.
    substituirTexto(inicio, QString());
    substituirTexto(fim, QString());
    return achou;
}

// The placeholder is a picture whose alternative text equals `marcador` exactly, case included.
// Returns how many pictures were switched; they share one new image part and one relationship.
int DocumentoWord::substituiImagem(const QString &marcador, const QByteArray &imagem, const QString &extensao)
{
    const QDomNodeList docs = d->body.elementsByTagName(QStringLiteral("wp:docPr"));
    QVector<QDomElement> alvos;
    for (int i = 0; i < docs.count(); ++i) {
        const QDomElement e = docs.at(i).toElement();
        if (e.attribute(QStringLiteral("descr")) == marcador)
            alvos.push_back(e);
    }
    if (alvos.isEmpty() || d->relacoes.isNull())
        return 0;
    // A first call with ".PNG" gives "png", the target media/qv_imagem1.png and the id rIdQv1. The
    // target is relative to the word folder, hence the prefix on the entry name.
    const QString ext = extensao.toLower().remove(QLatin1Char('.'));
    const QString alvo = QStringLiteral("media/qv_imagem%1.%2").arg(++d->imagens).arg(ext);
    const QString id = QStringLiteral("rIdQv%1").arg(d->imagens);
    // Both containers are needed: salvar walks `nomes` and fetches the bytes from `partes`.
    d->nomes << QStringLiteral("word/") + alvo;
    d->partes.insert(QStringLiteral("word/") + alvo, imagem);
    QDomElement rels = d->relacoes.documentElement();
    QDomElement rel = d->relacoes.createElement(QStringLiteral("Relationship"));
    rel.setAttribute(QStringLiteral("Id"), id);
    rel.setAttribute(QStringLiteral("Type"),
                     QStringLiteral("http://schemas.openxmlformats.org/officeDocument/2006/relationships/image"));
    rel.setAttribute(QStringLiteral("Target"), alvo);
    rels.appendChild(rel);
    // A package declares the content type of its parts by extension. An entry is added only when
    // none exists for this one, and jpg is mapped to image/jpeg, the registered name.
    if (!d->tipos.isNull()) {
        QDomElement raiz = d->tipos.documentElement();
        bool tem = false;
        for (QDomElement e = raiz.firstChildElement(QStringLiteral("Default")); !e.isNull();
             e = e.nextSiblingElement(QStringLiteral("Default")))
            tem = tem || e.attribute(QStringLiteral("Extension")).compare(ext, Qt::CaseInsensitive) == 0;
        if (!tem) {
            QDomElement def = d->tipos.createElement(QStringLiteral("Default"));
            def.setAttribute(QStringLiteral("Extension"), ext);
            def.setAttribute(QStringLiteral("ContentType"),
                             ext == QLatin1String("jpg") ? QStringLiteral("image/jpeg") : QStringLiteral("image/") + ext);
            raiz.insertBefore(def, raiz.firstChild());
        }
    }
    int n = 0;
    for (QDomElement docPr : alvos) {
        QDomNode desenho = docPr.parentNode();   // wp:inline or wp:anchor
        const QDomNodeList blips = desenho.toElement().elementsByTagName(QStringLiteral("a:blip"));
        // A drawing without a picture keeps its marker and is not counted.
        if (blips.isEmpty())
            continue;
        blips.at(0).toElement().setAttribute(QStringLiteral("r:embed"), id);
        // With the marker cleared, a later call for the same marker skips this picture. In a
        // repeated block, each row's image then lands in the newest copy.
        docPr.setAttribute(QStringLiteral("descr"), QString());
        ++n;
    }
    return n;
}

// Gives one line per paragraph in document order, nested ones on lines of their own and empty ones
// as empty lines. Only w:t text is included, so tab and break elements leave no trace.
QString DocumentoWord::texto() const
{
    QStringList linhas;
    const QDomNodeList ps = d->body.elementsByTagName(QStringLiteral("w:p"));
    for (int i = 0; i < ps.count(); ++i)
        linhas << textoDoParagrafo(ps.at(i).toElement());
    return linhas.join(QLatin1Char('\n'));
}

} // namespace office
