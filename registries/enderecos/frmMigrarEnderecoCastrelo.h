#pragma once
#include "core/frmSimples.h"
#include "registries/enderecos/MigracaoCastrelo.h"

#include <array>
#include <memory>

// Linking of the Castrelo town databases' places to the group's address tree, level by level.
class TfrmMigrarEnderecoCastrelo : public TfrmSimples {
    Q_OBJECT
public:
    explicit TfrmMigrarEnderecoCastrelo(QWidget *parent = nullptr);

    struct Aba {
        NivelEndereco nivel;
        QWidget *pagina = nullptr;
        QComboBox *cmbFonte1 = nullptr, *cmbFonte2 = nullptr;                // source parent filters
        QTreeWidget *lsvFonte = nullptr;
        QComboBox *cmbCidade = nullptr, *cmbBairro = nullptr, *cmbDestino = nullptr;   // group targets
        QPushButton *btnMigrar = nullptr, *btnImportar = nullptr;
    };

    QComboBox *cmbBanco;
    QTabWidget *pgcAbas;
    std::array<Aba, 4> Abas;   // Estados, Cidades, Bairros, Logradouros
    QString BancoDeDados;

    const MigracaoCastrelo &Migracao() const { return *m_migracao; }
    void MontaAba(Aba &a);
    void MontaFonte(Aba &a);
    void MontaDestinos(Aba &a, QComboBox *mudou);
    void MigrarExistente(Aba &a);
    void ImportarNovo(Aba &a);

protected:
    void FormShow() override;

private:
    std::unique_ptr<MigracaoCastrelo> m_migracao;
    int chavePaiFonte(const Aba &a) const;
};
