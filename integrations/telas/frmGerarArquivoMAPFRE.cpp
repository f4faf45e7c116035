/*
 * Lays out a screen that generates, saves and deletes file records, and leaves those three jobs to
 * virtual methods of the derived class. The derived constructor runs after this one, puts its own
 * rows in Formulario and then calls Completa, which creates and connects the buttons and the list.
 * FormShow and MontaLista use what Completa made, so it must have run before the screen is shown.
 * Each list row carries its idArquivo, and that id is what Salva and Exclui receive.
 */
#include "integrations/telas/frmGerarArquivoMAPFRE.h"

#include "core/Local.h"
#include "core/db/Consulta.h"
#include "core/db/Query.h"
#include "core/ui/ListaSomenteLeitura.h"
#include "integrations/telas/TelasSeguradoras.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

TfrmGerarArquivoMAPFRE::TfrmGerarArquivoMAPFRE(const char *nome, const QString &titulo, const QString &cabecalho, QWidget *parent)
    : TfrmSimples(parent)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setObjectName(QString::fromLatin1(nome));
    setWindowTitle(titulo);
    FechaComEsc = true;
    PedePasta = [](QString &pasta) { return telasseguradoras::PedePasta(pasta); };
    Layout = new QVBoxLayout(this);
    Layout->addWidget(telasseguradoras::Titulo(this, cabecalho));
    // Stays outside Layout until Completa adds it, so the derived screen can still choose the rows
    // that come before client and plan.
    Formulario = new QFormLayout;
    edtCompetencia = telasseguradoras::Mascara(this, "edtCompetencia", QStringLiteral("!99/9999;_"));
}

void TfrmGerarArquivoMAPFRE::Completa(std::initializer_list<QWidget *> sobBotoes, const QString &sql, const QList<TColuna> &colunas,
                                      int altura)
{
    SqlDaLista = sql;
    Colunas = colunas;
    // Made after the screen's own fields, so that Tab walks them in the order they are shown.
    edtCliente = telasseguradoras::Texto(this, "edtCliente", QStringLiteral("0045"));
    edtPlano = telasseguradoras::Texto(this, "edtPlano", QStringLiteral("4062"));
    Formulario->addRow(QStringLiteral("Cliente"), edtCliente);
    Formulario->addRow(QStringLiteral("Plano"), edtPlano);
    Layout->addLayout(Formulario);
    telasseguradoras::BotoesDeArquivo(this, Layout, btnGerarArquivo, btnSalvar, btnExcluirArquivo);
    for (QWidget *w : sobBotoes)
        Layout->addWidget(w);
    Layout->addWidget(new QLabel(QStringLiteral("Arquivos gerados:"), this));
    QStringList titulos;
    for (const TColuna &c : colunas)
        titulos << c.titulo;
    lsvArquivos = ui::ListaSomenteLeitura(this, "lsvArquivos", titulos);
    Layout->addWidget(lsvArquivos);
    resize(720, altura);
    // The virtual method is resolved at the click, when the derived object is complete, so the
    // derived generation runs.
    connect(btnGerarArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnGerarArquivoClick(); }); });
    connect(btnSalvar, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnSalvarClick(); }); });
    connect(btnExcluirArquivo, &QPushButton::clicked, this, [this] { ExecutaAcao([this] { btnExcluirArquivoClick(); }); });
}

void TfrmGerarArquivoMAPFRE::FormShow()
{
    TfrmSimples::FormShow();
    // Overwrites the field at each show: a day in March gives "03/" and the four-digit year.
    edtCompetencia->setText(Local->DataServidor().date().toString(QStringLiteral("MM/yyyy")));
    MontaLista();
    if (PrimeiroCampo)
        PrimeiroCampo->setFocus();
}

// Runs SqlDaLista again and rebuilds the rows in the query's order. Clearing also drops the
// selection, so a file has to be chosen again afterwards.
void TfrmGerarArquivoMAPFRE::MontaLista()
{
    lsvArquivos->clear();
    auto q = db::NovaQuery(SqlDaLista);
    for (q->first(); !q->eof(); q->next()) {
        QStringList textos;
        for (const TColuna &c : Colunas) {
            const auto campo = q->fieldByName(QString::fromLatin1(c.campo));
            textos << (c.data ? campo.asDate().toString(QStringLiteral("dd/MM/yyyy")) : campo.asString());
        }
        // Needs at least one column, so Completa must not get an empty `colunas`.
        textos[0] = textos[0].trimmed();
        auto *it = new QTreeWidgetItem(lsvArquivos, textos);
        // The id is kept apart from the visible text because the number shown comes from another
        // field of the query.
        it->setData(0, Qt::UserRole, q->fieldByName(QStringLiteral("idArquivo")).asInteger());
    }
}

void TfrmGerarArquivoMAPFRE::btnSalvarClick()
{
    QTreeWidgetItem *it = telasseguradoras::ArquivoEscolhido(lsvArquivos, QStringLiteral("salvar"));
    if (!it)
        return;
    QString pasta;
    if (!PedePasta(pasta))
        return;
    Salva(it->data(0, Qt::UserRole).toInt(), pasta);
}

void TfrmGerarArquivoMAPFRE::btnExcluirArquivoClick()
{
    const int id = telasseguradoras::ArquivoAExcluir(lsvArquivos);
    if (id <= 0)
        return;
    Exclui(id);
    // Reached only when Exclui returns normally; an exception leaves the list as it was.
    MontaLista();
}
