#pragma once
#include <QStringList>

#include "core/frmSimples.h"

// Text of a dot-matrix report: lines divided into pages by lines holding a form feed alone.
namespace matricial {

inline const QString kQuebraDePagina = QString(QChar(12));

int ContaPaginas(const QStringList &paginas);
// Lines of page `pagina` (from 1), form feeds left out. A text with no form feed shows all its lines
// as page 1.
QStringList LinhasDaPagina(const QStringList &paginas, int pagina);
// Pages of 60 lines: the header before the first detail line of each page, the footer where it
// fills the page up to its 60th line (the footer is expected to end with the form-feed line).
QStringList PreparaPaginas(const QStringList &cabecalho, const QStringList &detalhe, const QStringList &rodape);
// Bytes sent to the printer for one page: each line through the accent table, ended by CR LF,
// between ESC G and ESC H when bold; then a form feed with CR LF.
QByteArray BytesDaPagina(const QStringList &linhas, bool negrito);
// File or device of a printer port name ("LPT1" ...): the [Portas] key of that name in "Config.ini",
// else the matrix-printer port configured for the program. Empty when neither is set.
QString CaminhoDaPorta(const QString &porta);

} // namespace matricial

// Print options of a text report.
class TfrmConfigurarImpressao : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmConfigurarImpressao(QWidget *parent = nullptr);

    QString Porta;
    int Impressora = 0;
    int Start = 1, Stop = 1;
    int Copias = 1;

    QRadioButton *RdbMatricial, *RdbOutras;
    QComboBox *CmbPorta, *CmbImpressora;
    QCheckBox *ChbNegrito;
    QRadioButton *RdbPaginaAtual, *RdbTodas, *RdbIntervalo;
    QLineEdit *EdtDe, *EdtAte, *EdtCopias;
    QPushButton *BtnImprimir, *BtnFechar;

    bool PaginaAtual() const;
    bool Direta() const;
    bool Negrito() const;

protected:
    void FormShow() override;
    void done(int r) override;

private:
    void btnImprimirClick();
    void atualiza();
};

// Preview of a text report, one page at a time, with find, save, open and print.
class TfrmPreviewMatricial : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmPreviewMatricial(QWidget *parent = nullptr);

    QStringList Paginas;
    QStringList Cabecalho, Detalhe, Rodape;
    int Pagina = 1;
    int QtdPaginas = 0;
    QString TituloDaImpressao;

    QPlainTextEdit *Red;
    QLineEdit *EdtLocaliza;
    QCheckBox *ChbMathCase, *ChbWholeWord;
    QPushButton *BtnLocaliza;
    QToolButton *TbtPrimeira, *TbtAnterior, *TbtProxima, *TbtUltima, *TbtSalvar, *TbtAbrir, *TbtImprimir, *TbtFechar;
    QLabel *PnlPagina, *PnlLinha, *PnlColuna;

    void Visualizar();
    void Imprimir();
    void ExibirPagina(int P);
    void PreparaPaginas();
    // Throws std::runtime_error when the port cannot be opened or written.
    void ImprimirMatricial(const QString &porta, bool negrito, int primeira, int ultima, int copias);
    void ImprimirParaWindows(int impressora, int primeira, int ultima, int copias);
    void BtnLocalizaClick();
    void TbtImprimirClick();
    bool SalvarEm(const QString &arquivo);
    bool AbrirDe(const QString &arquivo);

protected:
    void FormShow() override;
    void FormKeyDown(int &Key, Qt::KeyboardModifiers Shift) override;
};
