#pragma once
// Spreadsheets written as .xlsx (SpreadsheetML in a ZIP through QuaZip): a workbook of sheets whose cells carry a value or a
// formula and a style, filled in any order and written in one pass.
#include <QColor>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <memory>
#include <vector>

namespace office {

// Turns a number format of the Brazilian spreadsheet settings ("R$ ###.##0,00", "0,00", "@") into the
// xlsx format code ("\"R$ \"#,##0.00", "0.00", "@"): decimal comma and thousands point swap, literal
// text is quoted.
QString formatoXlsx(const QString &formatoBrasileiro);

// A colour given as a Windows colour value (blue, green, red), e.g. 14408151 = light grey.
QColor corDoWindows(quint32 bgr);

struct EstiloCelula {
    QString formato;             // xlsx format code; empty = general
    int tamanhoFonte = 0;        // 0 = the default (11)
    bool negrito = false;
    QColor corFonte;             // invalid = automatic
    QColor fundo;                // invalid = no fill
    QString fonte;               // empty = the default (Calibri)
    bool italico = false;
    enum Alinhamento { Geral = 0, Esquerda = 1, Centro = 2, Direita = 3 };
    int alinhamento = Geral;
    bool borda = false;          // a thin continuous line on the four sides
    bool operator==(const EstiloCelula &o) const
    {
        return formato == o.formato && tamanhoFonte == o.tamanhoFonte && negrito == o.negrito &&
               corFonte == o.corFonte && fundo == o.fundo && fonte == o.fonte && italico == o.italico &&
               alinhamento == o.alinhamento && borda == o.borda;
    }
};

// Distinct styles, each kept once; index 0 is the empty style.
class TabelaDeEstilos {
public:
    TabelaDeEstilos() : m_itens{EstiloCelula()} {}
    int indiceDe(const EstiloCelula &e);
    const EstiloCelula &operator[](int i) const { return m_itens[i]; }
    int size() const { return m_itens.size(); }
private:
    QVector<EstiloCelula> m_itens;
    QHash<QString, int> m_indice;
};

// A picture over a sheet, its top left corner on a cell; the bytes are kept once per sheet however
// many cells show them.
struct ImagemNaPlanilha {
    int linha = 1, coluna = 1;
    int midia = 0;               // index in the sheet's pictures
    double larguraMm = 0, alturaMm = 0;
};

struct Celula {
    QVariant valor;              // text, number, bool, QDate, QDateTime, QTime or Null
    bool formula = false;        // valor is a formula text ("=SOMA" is not translated: use English names)
    int estilo = 0;              // index in the sheet's style table (0 = no style)
};

class Planilha {
public:
    explicit Planilha(QString nome);
    const QString &nome() const { return m_nome; }

    // Rows and columns count from 1, as on screen.
    void escreve(int linha, int coluna, const QVariant &valor, bool formula = false);
    void alteraEstilo(int linha, int coluna, const std::function<void(EstiloCelula &)> &altera);
    const Celula *celula(int linha, int coluna) const;
    EstiloCelula estilo(int linha, int coluna) const;
    const EstiloCelula &estiloDoIndice(int i) const { return m_estilos[i]; }
    int estiloIndice(const EstiloCelula &e);
    // Fast path for bulk writes: a whole row with the given style indexes.
    Celula &celulaRef(int linha, int coluna);

    int linhas() const { return m_linhas.size(); }
    int colunas() const { return m_colunas; }
    void setLarguraColuna(int coluna, double largura);
    double larguraColuna(int coluna) const { return m_larguras.value(coluna, -1); }
    void setAlturaLinha(int linha, double pontos);
    double alturaLinha(int linha) const { return m_alturas.value(linha, -1); }

    // A PNG picture whose top left corner sits on the cell, in its size in millimetres.
    void insereImagem(int linha, int coluna, const QByteArray &png, double larguraMm, double alturaMm);
    const QVector<ImagemNaPlanilha> &imagens() const { return m_imagens; }
    const QByteArray &midia(int i) const { return m_midias[i]; }
    int quantidadeDeMidias() const { return m_midias.size(); }
    // Widths that fit the widest text of each column.
    void autoAjustarColunas();
    // Paper of the printed sheet as the spreadsheet's code (9 = A4); 0 leaves the default.
    void setTamanhoPapel(int codigo) { m_papel = codigo; }
    int tamanhoPapel() const { return m_papel; }
    // Merged ranges ("A1:C1"), written in the order given.
    void mescla(const QString &intervalo) { m_mesclas << intervalo; }
    const QStringList &mesclas() const { return m_mesclas; }

private:
    QString m_nome;
    QVector<QVector<Celula>> m_linhas;
    int m_colunas = 0;
    TabelaDeEstilos m_estilos;
    QHash<int, double> m_larguras;
    QHash<int, double> m_alturas;
    QVector<ImagemNaPlanilha> m_imagens;
    QVector<QByteArray> m_midias;
    QHash<QByteArray, int> m_indiceMidia;   // hash of the bytes -> index in m_midias
    int m_papel = 0;
    QStringList m_mesclas;
};

class PastaDeTrabalho {
public:
    PastaDeTrabalho();
    ~PastaDeTrabalho();
    Planilha *adicionaPlanilha(const QString &nome = QString());
    Planilha *planilha(int i) const { return i >= 0 && i < int(m_planilhas.size()) ? m_planilhas[i].get() : nullptr; }
    int quantidade() const { return int(m_planilhas.size()); }
    // Writes the .xlsx file; false with the reason in erro when it cannot.
    bool salvar(const QString &arquivo, QString *erro = nullptr) const;
private:
    std::vector<std::unique_ptr<Planilha>> m_planilhas;
};

// Text that a value shows in a cell (for widths).
QString textoDaCelula(const QVariant &v);

} // namespace office

namespace office {

// Opens a file with the desktop's default program. Tests replace the opener so no program starts.
bool abrirNoProgramaPadrao(const QString &arquivo);
void definirAbridor(std::function<bool(const QString &)> abridor);   // empty restores the desktop's

} // namespace office
