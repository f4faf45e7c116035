/*
 * Lays out, shows, searches, saves, reopens and prints plain-text reports page by page. The shared
 * state is Paginas, one flat list of lines in which form-feed lines end the pages; the free
 * functions cut it up and the preview window keeps the current page and the page count.
 * PreparaPaginas() or AbrirDe() fills the list, then ExibirPagina() counts and shows it. Printing
 * opens the options dialog, reads its members after it closes, and sends the chosen pages either
 * as raw bytes to a port or as text documents to an installed printer. ExibirPagina() has to run
 * before printing, since it sets the page count offered as the upper limit.
 */
#include "core/frmPreviewMatricial.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTextDocument>
#include <QTextStream>
#include <QToolButton>
#include <QVBoxLayout>
#include <stdexcept>

#include "core/Local.h"
#include "core/report/Report.h"
#include "core/ui/MessageSink.h"

namespace matricial {

// Counts the lines equal to a form feed, so a page counts once its closing line is there. A text
// with no such line gives 0.
int ContaPaginas(const QStringList &paginas)
{
    return int(paginas.count(kQuebraDePagina));
}

// contador holds the form feeds passed so far, so page n is the stretch where it equals n - 1. For
// A, FF, B, FF and page 2, A is skipped at 0, the first FF makes it 1, B is kept and the second FF
// makes it 2. A page below 1 or past the end gives an empty list.
QStringList LinhasDaPagina(const QStringList &paginas, int pagina)
{
    QStringList r;
    int contador = 0;
    for (const QString &l : paginas) {
        // Stops once the wanted page is closed, so later pages are not walked through.
        if (contador >= pagina)
            break;
        if (l == kQuebraDePagina) {
            ++contador;
            continue;
        }
        if (contador == pagina - 1)
            r << l;
    }
    return r;
}

// The length of p modulo 60 is the position on the current page, so the result must start empty.
// With a header of 3 lines and a footer of 2, a page takes 55 detail lines (3 + 55 = 58 = 60 - 2)
// before the footer fills it to 60. Header and footer together must stay below 60 lines for this
// arithmetic to hold. No detail gives no pages, not even a header.
QStringList PreparaPaginas(const QStringList &cabecalho, const QStringList &detalhe, const QStringList &rodape)
{
    QStringList p;
    for (const QString &linha : detalhe) {
        if (p.size() % 60 == 0)
            p << cabecalho;
        // Tested before the detail line goes in, so the footer is written when a further line no
        // longer fits. With an empty footer the right side is 60, which a remainder never reaches,
        // and pages then simply restart at each multiple of 60.
        if (p.size() % 60 == 60 - rodape.size()) {
            p << rodape;
            // The footer closed the page: the next one starts with the header too.
            if (p.size() % 60 == 0)
                p << cabecalho;
        }
        p << linha;
    }
    return p;
}

// Bold is switched on and off within each line, so no line depends on the state left by the one
// before. The escape codes are added around the converted text and do not pass through the accent
// table. A bold "Oi" becomes ESC G O i ESC H CR LF.
QByteArray BytesDaPagina(const QStringList &linhas, bool negrito)
{
    QByteArray b;
    for (const QString &l : linhas) {
        // The hex escape ends at G because G is no hex digit; a letter from A to F there would be
        // read as part of the number.
        if (negrito) b += "\x1BG";
        b += report::ConverteAcentos(l);
        if (negrito) b += "\x1BH";
        b += "\r\n";
    }
    b += "\x0C\r\n";
    return b;
}

// A key holding just blanks is trimmed to empty and so counts as not set. Without Local or its Ini
// the lookup goes straight to the program's own port.
QString CaminhoDaPorta(const QString &porta)
{
    QString caminho;
    if (Local && Local->Ini)
        caminho = Local->Ini->ReadString(QStringLiteral("Portas"), porta).trimmed();
    if (caminho.isEmpty())
        caminho = report::Report::portaDeImpressao();
    return caminho;
}

} // namespace matricial

// ---------------------------------------------------------------- options dialog

TfrmConfigurarImpressao::TfrmConfigurarImpressao(QWidget *parent) : TfrmSimples(parent)
{
    // Each group box is the parent of its own radio buttons, which makes the destination choice
    // and the page-range choice exclusive independently of each other.
    auto *lay = IniciaDialogo(QStringLiteral("frmConfigurarImpressao"), QStringLiteral("Configurar Impressão"));

    auto *grpDestino = new QGroupBox(QStringLiteral("Para onde você deseja enviar a impressão?"), this);
    auto *ld = new QVBoxLayout(grpDestino);
    RdbMatricial = new QRadioButton(QStringLiteral("Impressão &direta (mais rápida)"), grpDestino);
    RdbMatricial->setChecked(true);
    CmbPorta = new QComboBox(grpDestino);
    // FormShow() looks up Porta among these texts, so a preset port must be spelled as here, such
    // as "LPT1" or "COM4".
    for (int i = 1; i <= 9; ++i) CmbPorta->addItem(QStringLiteral("LPT%1").arg(i));
    for (int i = 1; i <= 4; ++i) CmbPorta->addItem(QStringLiteral("COM%1").arg(i));
    ChbNegrito = new QCheckBox(QStringLiteral("Imprimir em Negrito"), grpDestino);
    RdbOutras = new QRadioButton(QStringLiteral("Impressão pelo &Windows"), grpDestino);
    CmbImpressora = new QComboBox(grpDestino);
    CmbImpressora->setEnabled(false);
    ld->addWidget(RdbMatricial);
    ld->addWidget(new QLabel(QStringLiteral("OBS: Use esta opção somente neste caso:\nSerá usada uma impressora MATRICIAL que "
                                            "está conectada NESTE COMPUTADOR."), grpDestino));
    ld->addWidget(CmbPorta);
    ld->addWidget(ChbNegrito);
    ld->addWidget(RdbOutras);
    ld->addWidget(new QLabel(QStringLiteral("OBS: Use esta opção em um destes casos:\nA impressora DESTE computador NÃO É "
                                            "MATRICIAL, ou\nSerá usada QUALQUER IMPRESORA que esteja conectada em OUTRO "
                                            "COMPUTADOR DA REDE, incluindo matriciais."), grpDestino));
    ld->addWidget(CmbImpressora);
    lay->addWidget(grpDestino);

    auto *grpPaginas = new QGroupBox(QStringLiteral("Intervalo de Páginas"), this);
    auto *lp = new QVBoxLayout(grpPaginas);
    RdbPaginaAtual = new QRadioButton(QStringLiteral("Página Atual"), grpPaginas);
    RdbTodas = new QRadioButton(QStringLiteral("Todas as Páginas"), grpPaginas);
    RdbTodas->setChecked(true);
    RdbIntervalo = new QRadioButton(QStringLiteral("Intervalo de Páginas:"), grpPaginas);
    EdtDe = new QLineEdit(grpPaginas);
    EdtAte = new QLineEdit(grpPaginas);
    auto *faixa = new QHBoxLayout;
    faixa->addWidget(new QLabel(QStringLiteral("De:"), grpPaginas));
    faixa->addWidget(EdtDe);
    faixa->addWidget(new QLabel(QStringLiteral("Até:"), grpPaginas));
    faixa->addWidget(EdtAte);
    lp->addWidget(RdbPaginaAtual);
    lp->addWidget(RdbTodas);
    lp->addWidget(RdbIntervalo);
    lp->addLayout(faixa);
    lay->addWidget(grpPaginas);

    auto *grpCopias = new QGroupBox(QStringLiteral("Cópias"), this);
    auto *lc = new QHBoxLayout(grpCopias);
    lc->addWidget(new QLabel(QStringLiteral("Quantidade de Cópias"), grpCopias));
    EdtCopias = new QLineEdit(QStringLiteral("1"), grpCopias);
    lc->addWidget(EdtCopias);
    lay->addWidget(grpCopias);

    auto *botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setDefault(true);
    BtnFechar = new QPushButton(QStringLiteral("&Fechar"), this);
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(BtnFechar);
    lay->addLayout(botoes);

    // One handler serves all five buttons because atualiza() reads the whole state. It also runs
    // when a button is switched off, which does no harm.
    for (QRadioButton *r : {RdbMatricial, RdbOutras, RdbPaginaAtual, RdbTodas, RdbIntervalo})
        connect(r, &QRadioButton::toggled, this, [this] { atualiza(); });
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { btnImprimirClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { Fecha(2); });
    // The defaults were checked before the signals were connected, so the enabled states have to
    // be set once by hand.
    atualiza();
}

bool TfrmConfigurarImpressao::PaginaAtual() const { return RdbPaginaAtual->isChecked(); }
bool TfrmConfigurarImpressao::Direta() const { return RdbMatricial->isChecked(); }
bool TfrmConfigurarImpressao::Negrito() const { return ChbNegrito->isChecked(); }

// Derives each enabled state from the radio buttons alone, so it can run at any time and in any
// order. Port and bold belong to direct printing, the printer list to Windows printing, and the
// two page boxes to the interval choice.
void TfrmConfigurarImpressao::atualiza()
{
    CmbPorta->setEnabled(RdbMatricial->isChecked());
    ChbNegrito->setEnabled(RdbMatricial->isChecked());
    CmbImpressora->setEnabled(RdbOutras->isChecked());
    EdtDe->setEnabled(RdbIntervalo->isChecked());
    EdtAte->setEnabled(RdbIntervalo->isChecked());
}

// Brings the values the caller set before exec() into the controls. Porta, Impressora, Start and
// Stop must therefore be assigned before the dialog is shown.
void TfrmConfigurarImpressao::FormShow()
{
    TfrmSimples::FormShow();
    // Emptied first, so a second showing does not list the printers twice.
    CmbImpressora->clear();
    for (const QPrinterInfo &p : QPrinterInfo::availablePrinters())
        CmbImpressora->addItem(p.printerName());
    // Impressora is a position in the list of available printers, and ImprimirParaWindows()
    // applies it to a list it fetches again, so the entries must keep that order here. A position
    // past the end, as when there is no printer, selects nothing.
    CmbImpressora->setCurrentIndex(Impressora < CmbImpressora->count() ? Impressora : -1);
    const int i = CmbPorta->findText(Porta);
    if (i >= 0)
        CmbPorta->setCurrentIndex(i);
    EdtDe->setText(QString::number(Start));
    EdtAte->setText(QString::number(Stop));
}

// Checks run from form to meaning: digits, then a usable number, then the limits. The first
// failure shows its message, moves the focus to the box and leaves the dialog open. Start and Stop
// still hold the caller's limits here, because done() replaces them only on closing. The page
// boxes are checked even when the interval is not chosen; they then hold the values from
// FormShow().
void TfrmConfigurarImpressao::btnImprimirClick()
{
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    auto erro = [&](const QString &m, QLineEdit *campo) {
        MessageSink::current()->show(MessageSink::Kind::Error, windowTitle(), m);
        campo->setFocus();
    };
    if (!digitos.match(EdtDe->text()).hasMatch())
        return erro(QStringLiteral("Valor inválido no campo 'De'. Digite novamente."), EdtDe);
    if (!digitos.match(EdtAte->text()).hasMatch())
        return erro(QStringLiteral("Valor inválido no campo 'Até'. Digite novamente."), EdtAte);
    if (!digitos.match(EdtCopias->text()).hasMatch())
        return erro(QStringLiteral("Valor inválido no campo 'Quantidade de Cópias'. Digite novamente."), EdtCopias);
    // An empty box passes the digit test and then is no number.
    bool okDe = false, okAte = false, okCopias = false;
    // toInt() also fails on digits too large for an int, such as 99999999999, which pass the
    // pattern.
    const int de = EdtDe->text().toInt(&okDe), ate = EdtAte->text().toInt(&okAte), copias = EdtCopias->text().toInt(&okCopias);
    if (!okDe)
        return erro(QStringLiteral("'%1' não é um número válido.").arg(EdtDe->text()), EdtDe);
    if (!okAte)
        return erro(QStringLiteral("'%1' não é um número válido.").arg(EdtAte->text()), EdtAte);
    if (!okCopias)
        return erro(QStringLiteral("'%1' não é um número válido.").arg(EdtCopias->text()), EdtCopias);
    // With Start = 1 and Stop = 5, a 0 in the first box or a 6 in the second is refused, while 1
    // and 5 are accepted.
    if (de < Start)
        return erro(QStringLiteral("O valor do campo 'De' deve ser igual ou maior que %1").arg(Start), EdtDe);
    if (ate > Stop)
        return erro(QStringLiteral("O valor do campo 'Até' deve ser igual ou menor que %1").arg(Stop), EdtAte);
    if (copias < 1)
        return erro(QStringLiteral("A quantidade de Cópias deve ser no mínimo 1."), EdtCopias);
    // 1 is the value of QDialog::Accepted, the result TbtImprimirClick() requires before it
    // prints.
    Fecha(1);
}

// Copies the controls into the members the caller reads after exec(), whatever the result code.
// After a cancel the values are unchecked, so they may be used only when the dialog was accepted.
void TfrmConfigurarImpressao::done(int r)
{
    Copias = EdtCopias->text().toInt();
    Impressora = CmbImpressora->currentIndex();
    Porta = CmbPorta->currentText();
    // In the other two modes Start and Stop keep the limits given by the caller, so "all pages"
    // needs no case of its own.
    if (RdbIntervalo->isChecked()) {
        Start = EdtDe->text().toInt();
        Stop = EdtAte->text().toInt();
    }
    TfrmSimples::done(r);
}

// ---------------------------------------------------------------- preview

TfrmPreviewMatricial::TfrmPreviewMatricial(QWidget *parent) : TfrmSimples(parent)
{
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    auto *lay = new QVBoxLayout(this);
    auto *menu = new QMenuBar(this);
    lay->setMenuBar(menu);

    auto *barra = new QHBoxLayout;
    // Captures the local barra by reference, so it must not outlive the constructor; it is called
    // only here.
    auto botao = [&](const QString &texto, const QString &dica) {
        auto *b = new QToolButton(this);
        b->setText(texto);
        b->setToolTip(dica);
        barra->addWidget(b);
        return b;
    };
    TbtPrimeira = botao(QStringLiteral("|<"), QStringLiteral("Primeira Página"));
    TbtAnterior = botao(QStringLiteral("<"), QStringLiteral("Página Anterior"));
    TbtProxima = botao(QStringLiteral(">"), QStringLiteral("Próxima Página"));
    TbtUltima = botao(QStringLiteral(">|"), QStringLiteral("Última Página"));
    TbtSalvar = botao(QStringLiteral("Salvar"), QStringLiteral("Salvar"));
    TbtAbrir = botao(QStringLiteral("Abrir"), QStringLiteral("Abrir um relatório"));
    TbtImprimir = botao(QStringLiteral("Imprimir"), QStringLiteral("Imprimir"));
    TbtFechar = botao(QStringLiteral("Fechar"), QStringLiteral("Fecha esta janela"));
    barra->addSpacing(20);
    EdtLocaliza = new QLineEdit(this);
    BtnLocaliza = new QPushButton(QStringLiteral("Localizar"), this);
    // Enter in the search box already searches through returnPressed; as an automatic default
    // button this one would be pressed by the same Enter and search again.
    BtnLocaliza->setAutoDefault(false);
    ChbMathCase = new QCheckBox(QStringLiteral("Diferencia Maiúsc./Minúsc."), this);
    ChbWholeWord = new QCheckBox(QStringLiteral("Somente palavras Inteiras"), this);
    barra->addWidget(EdtLocaliza);
    barra->addWidget(BtnLocaliza);
    barra->addWidget(ChbMathCase);
    barra->addWidget(ChbWholeWord);
    barra->addStretch();
    lay->addLayout(barra);

    Red = new QPlainTextEdit(this);
    Red->setReadOnly(true);
    // Without wrapping, each report line stays one text block, which keeps the columns aligned and
    // lets the block number serve as the line number below.
    Red->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::Monospace);
    f.setPixelSize(13);
    Red->setFont(f);
    Red->setStyleSheet(QStringLiteral("QPlainTextEdit { background: white; border: 10px solid gray; }"));
    lay->addWidget(Red, 1);

    auto *status = new QHBoxLayout;
    PnlPagina = new QLabel(this);
    PnlLinha = new QLabel(this);
    PnlColuna = new QLabel(this);
    status->addWidget(PnlPagina);
    status->addWidget(PnlLinha);
    status->addWidget(PnlColuna);
    status->addStretch();
    lay->addLayout(status);

    // These actions are named once and connected to both the tool buttons and the menu entries, so
    // the two ways cannot drift apart.
    auto primeira = [this] { ExibirPagina(1); };
    auto anterior = [this] { ExibirPagina(Pagina - 1); };
    auto proxima = [this] { ExibirPagina(Pagina + 1); };
    auto ultima = [this] { ExibirPagina(QtdPaginas); };
    auto salvar = [this] {
        const QString a = QFileDialog::getSaveFileName(this, QStringLiteral("Salvar Relatório"), QString(),
                                                       QStringLiteral("Arquivo de Texto (.txt) (*.txt)"));
        // A cancelled dialog returns an empty name and nothing is saved. "vendas" becomes
        // "vendas.txt", while "vendas.TXT" stays as typed because the ending is compared without
        // case.
        if (!a.isEmpty())
            SalvarEm(a.endsWith(QLatin1String(".txt"), Qt::CaseInsensitive) ? a : a + QStringLiteral(".txt"));
    };
    auto abrir = [this] {
        const QString a = QFileDialog::getOpenFileName(this, QStringLiteral("Abrir Relatório"), QString(),
                                                       QStringLiteral("Arquivo de Texto (.txt) (*.txt)"));
        if (!a.isEmpty())
            AbrirDe(a);
    };
    // Printing can throw std::runtime_error, and the button and menu start it through ExecutaAcao.
    // Imprimir() calls TbtImprimirClick() directly, so there the exception reaches its caller.
    auto imprimir = [this] { ExecutaAcao([this] { TbtImprimirClick(); }); };
    connect(TbtPrimeira, &QToolButton::clicked, this, primeira);
    connect(TbtAnterior, &QToolButton::clicked, this, anterior);
    connect(TbtProxima, &QToolButton::clicked, this, proxima);
    connect(TbtUltima, &QToolButton::clicked, this, ultima);
    connect(TbtSalvar, &QToolButton::clicked, this, salvar);
    connect(TbtAbrir, &QToolButton::clicked, this, abrir);
    connect(TbtImprimir, &QToolButton::clicked, this, imprimir);
    connect(TbtFechar, &QToolButton::clicked, this, [this] { Fecha(2); });
    connect(BtnLocaliza, &QPushButton::clicked, this, [this] { BtnLocalizaClick(); });
    connect(EdtLocaliza, &QLineEdit::returnPressed, this, [this] { BtnLocalizaClick(); });
    // Block number and position count from 0 and the labels from 1. The line is relative to the
    // page on show, not to the whole report.
    connect(Red, &QPlainTextEdit::cursorPositionChanged, this, [this] {
        const QTextCursor c = Red->textCursor();
        PnlLinha->setText(QStringLiteral("Linha: %1").arg(c.blockNumber() + 1));
        PnlColuna->setText(QStringLiteral("Coluna: %1").arg(c.positionInBlock() + 1));
    });

    QMenu *arquivo = menu->addMenu(QStringLiteral("Arquivo"));
    connect(arquivo->addAction(QStringLiteral("Abrir...")), &QAction::triggered, this, abrir);
    connect(arquivo->addAction(QStringLiteral("Salvar Como...")), &QAction::triggered, this, salvar);
    connect(arquivo->addAction(QStringLiteral("Imprimir...")), &QAction::triggered, this, imprimir);
    connect(arquivo->addAction(QStringLiteral("Fechar                    (ESC)")), &QAction::triggered, this,
            [this] { Fecha(2); });
    QMenu *pagina = menu->addMenu(QStringLiteral("Página"));
    connect(pagina->addAction(QStringLiteral("Primeira")), &QAction::triggered, this, primeira);
    connect(pagina->addAction(QStringLiteral("Anterior")), &QAction::triggered, this, anterior);
    connect(pagina->addAction(QStringLiteral("Próxima")), &QAction::triggered, this, proxima);
    connect(pagina->addAction(QStringLiteral("Última")), &QAction::triggered, this, ultima);
}

void TfrmPreviewMatricial::FormShow()
{
    TfrmSimples::FormShow();
    // Fills the usable area of the window's screen, less 45 pixels at the bottom. Without a screen
    // the size is left alone.
    if (QScreen *s = screen()) {
        const QRect r = s->availableGeometry();
        setGeometry(r.left(), r.top(), r.width(), r.height() - 45);
    }
    EdtLocaliza->setFocus();
}

// The base class runs first and can change Key through the reference, so the Escape test sees what
// it left. Clearing Key afterwards marks the key as used up.
void TfrmPreviewMatricial::FormKeyDown(int &Key, Qt::KeyboardModifiers Shift)
{
    TfrmSimples::FormKeyDown(Key, Shift);
    if (Key == Qt::Key_Escape) {
        Key = 0;
        Fecha(2);
    }
}

// Paginas must be filled before this call. It returns when the window is closed, since exec()
// blocks.
void TfrmPreviewMatricial::Visualizar()
{
    Pagina = 1;
    ExibirPagina(1);
    exec();
}

// Prints without showing the preview window; just the options dialog appears.
void TfrmPreviewMatricial::Imprimir()
{
    Pagina = 1;
    // Needed although nothing is shown: it sets QtdPaginas, which TbtImprimirClick() offers as the
    // last page.
    ExibirPagina(1);
    TbtImprimirClick();
}

// Recounts the pages on every call, because Paginas may have been extended or replaced since. On
// page 3 of 3 the next and last buttons go off and the first and previous ones stay on.
void TfrmPreviewMatricial::ExibirPagina(int P)
{
    QtdPaginas = matricial::ContaPaginas(Paginas);
    Pagina = P;
    QStringList linhas = matricial::LinhasDaPagina(Paginas, P);
    // Works on the copy for the screen; Paginas keeps its empty lines for saving and printing.
    for (QString &l : linhas)
        if (l.isEmpty())
            l = QStringLiteral(" ");
    Red->setPlainText(linhas.join(QLatin1Char('\n')));
    PnlPagina->setText(QStringLiteral("Página %1 de %2").arg(P).arg(QtdPaginas));
    TbtPrimeira->setEnabled(Pagina > 1);
    TbtAnterior->setEnabled(Pagina > 1);
    TbtProxima->setEnabled(Pagina < QtdPaginas);
    TbtUltima->setEnabled(Pagina < QtdPaginas);
    // Puts the cursor at the top, so a search on the new page starts from its first line.
    Red->moveCursor(QTextCursor::Start);
}

// Appends to Paginas, so several reports can be collected by changing the three parts and calling
// again; clear the list first to start afresh. The matricial:: prefix is needed because this
// method hides the free function of the same name. The view and QtdPaginas change at the next
// ExibirPagina().
void TfrmPreviewMatricial::PreparaPaginas()
{
    Paginas << matricial::PreparaPaginas(Cabecalho, Detalhe, Rodape);
}

// Searches forward from the cursor and within the page on show. A match becomes the selection, so
// pressing again goes on to the next one; there is no wrap to the top. An empty search text ends
// in the same message as a missing one.
void TfrmPreviewMatricial::BtnLocalizaClick()
{
    QTextDocument::FindFlags flags;
    if (ChbMathCase->isChecked()) flags |= QTextDocument::FindCaseSensitively;
    if (ChbWholeWord->isChecked()) flags |= QTextDocument::FindWholeWords;
    const QString texto = EdtLocaliza->text();
    if (!texto.isEmpty() && Red->find(texto, flags)) {
        Red->setFocus();
        return;
    }
    MessageSink::current()->show(MessageSink::Kind::Info, windowTitle(),
                                 QStringLiteral("Não foi possível encontrar '%1'").arg(texto));
    EdtLocaliza->setFocus();
}

void TfrmPreviewMatricial::TbtImprimirClick()
{
    TfrmConfigurarImpressao cfg(this);
    cfg.Porta = QStringLiteral("LPT1");
    cfg.Start = 1;
    cfg.Stop = QtdPaginas;
    if (cfg.exec() != QDialog::Accepted)
        return;
    int de = cfg.Start, ate = cfg.Stop;
    // The current page overrides both limits, so the print methods always get a plain range.
    if (cfg.PaginaAtual())
        de = ate = Pagina;
    if (cfg.Direta())
        ImprimirMatricial(cfg.Porta, cfg.Negrito(), de, ate, cfg.Copias);
    else
        ImprimirParaWindows(cfg.Impressora, de, ate, cfg.Copias);
}

// Resolves the port once, then sends raw bytes. If a page fails, the exception stops the run and
// the pages already written stay sent.
void TfrmPreviewMatricial::ImprimirMatricial(const QString &porta, bool negrito, int primeira, int ultima, int copias)
{
    if (copias <= 0)
        return;
    const QString caminho = matricial::CaminhoDaPorta(porta);
    if (caminho.isEmpty())
        throw std::runtime_error(QStringLiteral("A porta de impressão %1 não está configurada (Config.ini, seção Portas).")
                                     .arg(porta).toStdString());
    // Copies form the outer loop, so sets come out in order: two copies of pages 1 to 2 print 1,
    // 2, 1, 2.
    for (int c = 0; c < copias; ++c)
        for (int p = primeira; p <= ultima; ++p) {
            // One open, write and close of the port per page; a file stands for a port, so pages add up.
            QFile f(caminho);
            if (!f.open(QIODevice::WriteOnly | QIODevice::Append))
                throw std::runtime_error(QStringLiteral("Não foi possível abrir a porta %1: %2")
                                             .arg(caminho, f.errorString()).toStdString());
            // Cut from Paginas and not from the screen, so any page can be printed whichever is on
            // show.
            const QByteArray b = matricial::BytesDaPagina(matricial::LinhasDaPagina(Paginas, p), negrito);
            if (f.write(b) != b.size())
                throw std::runtime_error(QStringLiteral("Falha ao escrever na porta %1: %2")
                                             .arg(caminho, f.errorString()).toStdString());
            f.close();
        }
}

// Sends the text through the printer driver, without the escape codes and accent table of direct
// printing.
void TfrmPreviewMatricial::ImprimirParaWindows(int impressora, int primeira, int ultima, int copias)
{
    QApplication::processEvents();
    const QList<QPrinterInfo> lista = QPrinterInfo::availablePrinters();
    // An invalid position, including the -1 of an empty selection, ends quietly here; lista.at()
    // requires a valid index.
    if (copias < 1 || impressora < 0 || impressora >= lista.size())
        return;
    for (int c = 0; c < copias; ++c)
        for (int p = primeira; p <= ultima; ++p) {
            // A new printer object per page makes each page a print job of its own, named with its
            // page number.
            QPrinter printer(lista.at(impressora));
            printer.setDocName(TituloDaImpressao + QStringLiteral(" - Página ") + QString::number(p));
            QTextDocument doc;
            // Uses the fixed-width font of the preview, so columns line up on paper as on screen.
            doc.setDefaultFont(Red->font());
            doc.setPlainText(matricial::LinhasDaPagina(Paginas, p).join(QLatin1Char('\n')));
            doc.print(&printer);
        }
}

// Form-feed lines are written like the others, which is how AbrirDe() finds the pages again. An
// existing file is replaced.
bool TfrmPreviewMatricial::SalvarEm(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    // Declared after the file, so it is destroyed first and flushes its buffer while the file is
    // still open.
    QTextStream s(&f);
    for (const QString &l : Paginas)
        s << l << "\r\n";
    return true;
}

// Replaces the loaded report and shows its first page; a file that cannot be opened leaves
// everything as it was.
bool TfrmPreviewMatricial::AbrirDe(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    QString t = QString::fromUtf8(f.readAll());
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops just the final line end, which split() would turn into an extra empty line. "A", FF,
    // each ended by CR LF, comes back as two lines and one page; blank lines before the end
    // survive.
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    Paginas = t.split(QLatin1Char('\n'));
    ExibirPagina(1);
    return true;
}
