/*
 * Shows one boleto with its barcode and makes the cashier choose between two ways of receiving it.
 * The creator fills the labels and cdCodBarras before showing the dialog, because the first show
 * compares the two amounts and draws the barcode once. The choice comes back as the dialog result,
 * and the keyboard and window frame are set up so that neither Enter nor Esc makes it by accident.
 */
#include "cashdesk/telas/frmBoletoEmTela.h"

#include "core/ui/Avisos.h"
#include "core/ui/PecasDialogo.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// Indexed by digit, with '1' for a wide element and '0' for a narrow one. Each row has exactly two
// wide elements, so a digit takes 3 + 3 + 1 + 1 + 1 = 9 pixels.
const char *const kPadroesI2de5[10] = {"00110", "10001", "01001", "11000", "00101",
                                       "10100", "01100", "00011", "10010", "01010"};

} // namespace

QImage TfrmBoletoEmTela::DesenhaCodBarras(const QString &digitos, int altura)
{
    // Four start elements and ten per pair keep the count even, so each pair begins on a bar and
    // the closing "100" begins and ends on one.
    QByteArray elementos("0000");
    for (int i = 0; i + 1 < digitos.size(); i += 2) {
        const int a = digitos.at(i).digitValue();
        const int b = digitos.at(i + 1).digitValue();
        // One character that is not a digit gives a null image, which leaves the barcode label
        // without a picture.
        if (a < 0 || b < 0)
            return {};
        // The first digit of the pair lands on even indexes (bars) and the second on odd ones
        // (spaces). For "12", 10001 and 01001 interleave to 1001000011, 18 pixels; with 4 for the
        // start and 5 for the end the image is 27 wide.
        for (int k = 0; k < 5; ++k) {
            elementos.append(kPadroesI2de5[a][k]);
            elementos.append(kPadroesI2de5[b][k]);
        }
    }
    elementos.append("100");
    int largura = 0;
    for (char e : elementos)
        largura += e == '1' ? 3 : 1;
    // A height of 0 or less is raised to 1, since an image without height is null and cannot be
    // painted.
    QImage img(largura, qMax(1, altura), QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    int x = 0;
    for (int i = 0; i < elementos.size(); ++i) {
        const int w = elementos.at(i) == '1' ? 3 : 1;
        if (i % 2 == 0)
            p.fillRect(x, 0, w, img.height(), Qt::black);
        x += w;
    }
    return img;
}

TfrmBoletoEmTela::TfrmBoletoEmTela(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBoletoEmTela"));
    setWindowTitle(QStringLiteral("Boleto da Fatura"));
    // The dialog deletes itself on closing, so it has to be created with new and its labels not
    // read afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    // Customised hints with only a title leave out the close button, another way to end without
    // choosing.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto *v = new QVBoxLayout(this);
    auto *g = new QGridLayout;
    lblReferencia = Nomeado<QLabel>(this, "lblReferencia");
    lblVencimento = Nomeado<QLabel>(this, "lblVencimento");
    lblValorFatura = Nomeado<QLabel>(this, "lblValorFatura");
    lblBanco = Nomeado<QLabel>(this, "lblBanco");
    lblValorBoleto = Nomeado<QLabel>(this, "lblValorBoleto");
    lblValorBoletoTitulo = Nomeado<QLabel>(this, "lblValorBoletoTitulo", QStringLiteral("Valor Boleto:"));
    g->addWidget(new QLabel(QStringLiteral("Referência:"), this), 0, 0);
    g->addWidget(lblReferencia, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Vencimento:"), this), 1, 0);
    g->addWidget(lblVencimento, 1, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor Fatura:"), this), 2, 0);
    g->addWidget(lblValorFatura, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("Banco:"), this), 0, 2);
    g->addWidget(lblBanco, 0, 3);
    g->addWidget(lblValorBoletoTitulo, 1, 2);
    g->addWidget(lblValorBoleto, 1, 3);
    v->addLayout(g);
    imgCodBarras = Nomeado<QLabel>(this, "imgCodBarras");
    imgCodBarras->setMinimumHeight(50);
    v->addWidget(imgCodBarras);
    lblLinhaDigitavel = Nomeado<QLabel>(this, "lblLinhaDigitavel");
    lblLinhaDigitavel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    v->addWidget(lblLinhaDigitavel);

    auto *h = new QHBoxLayout;
    btnReceberCarne = Nomeado<QPushButton>(this, "btnReceberCarne", QStringLiteral("Receber Carnê e Baixar Fatura"));
    btnReceberCarne->setToolTip(QStringLiteral("A fatura será paga e o boleto cancelado."));
    btnReceberBoleto = Nomeado<QPushButton>(this, "btnReceberBoleto", QStringLiteral("Receber Boleto na Maquineta"));
    btnReceberBoleto->setToolTip(QStringLiteral("A fatura será paga e o boleto será processado."));
    // Holds the focus so that Enter or Space choose nothing; it is out of the tab order.
    btnAlerta = Nomeado<QPushButton>(this, "btnAlerta", QString());
    btnAlerta->setFocusPolicy(Qt::ClickFocus);
    btnAlerta->setFixedSize(1, 1);
    // With autoDefault off, Enter goes to the default btnAlerta even after Tab has moved the focus
    // to one of these two.
    btnReceberCarne->setAutoDefault(false);
    btnReceberBoleto->setAutoDefault(false);
    btnAlerta->setAutoDefault(true);
    btnAlerta->setDefault(true);
    h->addWidget(btnReceberCarne);
    h->addStretch();
    h->addWidget(btnAlerta);
    h->addWidget(btnReceberBoleto);
    v->addLayout(h);

    // Rejected is a real answer here, the booklet, so the caller must not treat it as a cancelled
    // operation.
    connect(btnReceberBoleto, &QPushButton::clicked, this, [this] { done(QDialog::Accepted); });
    connect(btnReceberCarne, &QPushButton::clicked, this, [this] { done(QDialog::Rejected); });
    connect(btnAlerta, &QPushButton::clicked, this, [] {
        TAvisos::Programa().Aviso(QStringLiteral("Selecione uma das opções:\n\nRECEBER NA MAQUINETA ou RECEBER CARNÊ"));
    });
}

void TfrmBoletoEmTela::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_mostrado)
        return;
    m_mostrado = true;
    // The texts are compared, not the amounts, so both labels need the same format: "100,00"
    // against "100,0" would turn red.
    if (lblValorFatura->text() != lblValorBoleto->text()) {
        lblValorBoletoTitulo->setStyleSheet(QStringLiteral("color: red;"));
        lblValorBoleto->setStyleSheet(QStringLiteral("color: red;"));
    }
    const QImage img = DesenhaCodBarras(cdCodBarras, 50);
    imgCodBarras->setPixmap(QPixmap::fromImage(img));
    btnAlerta->setFocus();
}

void TfrmBoletoEmTela::keyPressEvent(QKeyEvent *e)
{
    // Esc would choose the booklet; the cashier must pick one of the buttons.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}
