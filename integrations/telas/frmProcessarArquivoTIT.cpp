/*
 * Builds a form that takes a text file and a month, parses the whole file and only then stores its
 * titles. The two click handlers share nothing but the widgets: the first writes the chosen path
 * into edtArquivo, the second reads it back from there. Processing runs in a fixed order of field
 * checks, reading, parsing and saving, and a refusal before the save shows a message and returns
 * with nothing stored.
 */
#include "integrations/telas/frmProcessarArquivoTIT.h"

#include "core/ui/SomenteLeitura.h"
#include "core/Local.h"
#include "core/MetadadosTelas.h"
#include "core/Telas.h"
#include "integrations/seguradoras/ArquivosMAPFRE.h"
#include "integrations/telas/TelasSeguradoras.h"

#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

QV_REGISTRA_TELA(TfrmProcessarArquivoTIT);

TfrmProcessarArquivoTIT::TfrmProcessarArquivoTIT(QWidget *parent) : TfrmSimples(parent)
{
    // Closing the form also deletes it, so a pointer to it must not be used after the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QStringLiteral("frmProcessarArquivoTIT"));
    setWindowTitle(QStringLiteral("Processar Arquivo TIT"));
    FechaComEsc = true;
    AplicaMetadados(this);
    // This default is set during construction, so a replacement has to be assigned afterwards. The
    // handler calls it without testing it, and an empty std::function would throw.
    PedeArquivo = [](QString &arquivo) { return telasseguradoras::PedeArquivoTxt(arquivo); };
    auto *v = new QVBoxLayout(this);
    v->addWidget(telasseguradoras::Titulo(this, QStringLiteral("Processar arquivo TIT (enviado pela MAPFRE)")));
    auto *f = new QFormLayout;
    auto *linha = new QHBoxLayout;
    edtArquivo = new QLineEdit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    ui::MarcaSomenteLeitura(edtArquivo, true);   // chosen through its button only
    edtArquivo->setMinimumWidth(380);
    linha->addWidget(edtArquivo);
    btnAbrirArquivo = telasseguradoras::Botao(this, linha, "btnAbrirArquivo", QStringLiteral("Abrir Arquivo"));
    f->addRow(QStringLiteral("Arquivo:"), linha);
    edtCompetencia = telasseguradoras::Mascara(this, "edtCompetencia", QStringLiteral("!99/9999;_"));
    f->addRow(QStringLiteral("Competência"), edtCompetencia);
    v->addLayout(f);
    auto *b = new QHBoxLayout;
    btnProcessar = telasseguradoras::Botao(this, b, "btnProcessar", QStringLiteral("Processar"));
    b->addStretch();
    v->addLayout(b);
    pbProgresso = new QProgressBar(this);
    pbProgresso->setObjectName(QStringLiteral("pbProgresso"));
    pbProgresso->setValue(0);
    v->addWidget(pbProgresso);
    lblStatus = new QLabel(this);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    v->addWidget(lblStatus);
    v->addStretch();
    resize(620, 260);
    connect(btnAbrirArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnAbrirArquivoClick(); }); });
    connect(btnProcessar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnProcessarClick(); }); });
}

void TfrmProcessarArquivoTIT::btnAbrirArquivoClick()
{
    QString arquivo;
    if (PedeArquivo(arquivo))
        edtArquivo->setText(arquivo);
}

void TfrmProcessarArquivoTIT::btnProcessarClick()
{
    if (edtArquivo->text().trimmed().isEmpty()) {
        Local->MSG_OK(QStringLiteral("Selecione um arquivo para processar."), true);
        edtArquivo->setFocus();
        return;
    }
    if (!seguradoras::CompetenciaValida(edtCompetencia->text())) {
        Local->MSG_OK(QStringLiteral("A competência digitada é inválida."), true);
        edtCompetencia->setFocus();
        return;
    }
    // The outcome is judged by erro alone, so linhas is not looked at until erro is known to be
    // empty.
    QString erro;
    const QStringList linhas = seguradoras::LinhasDoArquivo(edtArquivo->text(), &erro);
    if (!erro.isEmpty()) {
        Local->MSG_OK(erro, true);
        return;
    }
    const seguradoras::ArquivoTIT tit = seguradoras::LeTIT(linhas);
    if (!tit.valido()) {
        Local->MSG_OK(QStringLiteral("O arquivo não foi processado: ") + tit.erro, true);
        return;
    }
    // A file with no titles still gets a maximum of 1, because a QProgressBar whose minimum and
    // maximum are both 0 shows a moving busy indicator.
    pbProgresso->setMaximum(qMax(1, tit.titulos.size()));
    lblStatus->setText(QStringLiteral("Gravando %1 títulos...").arg(tit.titulos.size()));
    // The destructor resets the bar and the label on every way out from here, including an
    // exception from the save. On success it runs after the closing message, so the bar keeps its
    // last position while that box is open.
    struct Limpa {
        TfrmProcessarArquivoTIT *f;
        ~Limpa()
        {
            f->pbProgresso->setValue(0);
            f->lblStatus->clear();
        }
    } limpa{this};
    // The file name goes along without its folder, and tit gets here only after valido() has
    // accepted it.
    seguradoras::GravaTitulosTIT(QFileInfo(edtArquivo->text()).fileName(), edtCompetencia->text(), tit);
    telasseguradoras::Avanca(pbProgresso, lblStatus, tit.titulos.size());
    Local->MSG_OK(QStringLiteral("Operação concluída!"));
}
